#include <gtest/gtest.h>

#include <cstdint>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "tests/board/boardTestSupport.h"

namespace {

// Counts leaves exactly as the search meets them: the pseudo-legal list, legality by makeMove.
// Every position reached is checked against a from-scratch derivation.
uint64_t perft(const Position& position, int depth, int& inconsistent) {
    MoveList list;
    generateMoves(position, list);
    uint64_t nodes = 0;
    for (int i = 0; i < list.count; ++i) {
        Position next;
        copyPosition(next, position);
        if (!makeMove(next, list.entries[i].move)) continue;
        if (!positionIsConsistent(next)) ++inconsistent;
        nodes += depth == 1 ? 1 : perft(next, depth - 1, inconsistent);
    }
    return nodes;
}

struct PerftCase {
    const char* name;
    const char* fields;
    int depth;
    uint64_t nodes;
};

// Depths that stay within seconds under the sanitizers; the deep counts run in the benchmark.
const PerftCase perftCases[] = {
    {"Start", START_FIELDS, 4, 197281},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862},
    {"RookEndgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
    {"Promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 4, 422333},
    {"PromotionsMirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ -", 4,
     422333},
    {"DiscoveredChecks", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 3, 62379},
    {"Symmetric", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 3, 89890},
};

class Perft : public testing::TestWithParam<PerftCase> {};

TEST_P(Perft, CountsLeavesWithConsistentRecords) {
    const PerftCase& c = GetParam();
    Position position = positionFrom(c.fields);
    ASSERT_TRUE(positionIsConsistent(position));
    int inconsistent = 0;
    EXPECT_EQ(perft(position, c.depth, inconsistent), c.nodes);
    EXPECT_EQ(inconsistent, 0);
}

INSTANTIATE_TEST_SUITE_P(Board, Perft, testing::ValuesIn(perftCases), caseName<PerftCase>);

}  // namespace
