// Searches of several root lines: a line far below the first costs about what a search of that
// line alone costs, so a search to a depth ends, with its lines best first, the first the one a
// single-line search finds where that one is clearly best.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/search/searchTestSupport.h"

namespace {

struct LinesCase {
    const char* name;
    const char* fields;
    int depth;
};

// Positions whose second line is a piece or more below the first, or where every move but one
// loses: once the lines below the first searched tens of times the nodes of the first.
const LinesCase linesCases[] = {
    // Every move but Bxe4 leaves a piece behind; the second line searched 80 M nodes at depth 10
    {"PieceBehind", "rnbq1rk1/1p2ppbp/p1p3p1/8/2PPn3/3B1N2/PP3PPP/R1BQ1RK1 w - -", 9},
    // Black is lost: every line is a long defence against promotion and mate
    {"LostEnding", "8/1R6/5kp1/PN1B3p/3P4/6P1/1P2K3/8 b - -", 7},
    // The king walks while a knight forks: the level-400 position
    {"KingUnderFire", "r1bq1rk1/pppp4/6pp/3Npn2/2Pn1p2/PP1B1P2/2QK2PP/R1B3NR w - -", 8},
    // Middlegames from master games whose lines below the first cost most before
    {"MasterGame1", "2rq1rk1/n2nppbp/p2pb1p1/1P1N4/4P3/1P6/P1NBBPPP/1R1Q1R1K b - -", 8},
    {"MasterGame2", "2r1rbk1/1bqn1p1p/p2p1np1/1p1Pp3/P3P3/1N3N1P/1P2QPP1/RBB1R1K1 b - -", 8},
    {"MasterGame3", "r4rk1/pb1np1bp/3p1pp1/q1pP4/2P2B2/4PN2/P3BPPP/2RQ1RK1 w - -", 8},
};

// What k lines may cost at most: this many times what k searches of one line cost, the first of
// every root move, each next one of the moves the lines before it leave.
constexpr double MAX_COST = 2;
// A first line's move is clearly best when it leads the second by this much (a quarter pawn).
constexpr int CLEAR_LEAD = 50;

class MultiPv : public SearchTest, public testing::WithParamInterface<LinesCase> {
protected:
    // A fresh single-line search of the root moves besides the first lines' moves.
    SearchResult searchOthers(const Position& position, int depth, const PvLine* lines, int count) {
        SetUp();
        for (const Move move : legalMoves(position)) {
            bool taken = false;
            for (int j = 0; j < count; ++j) taken = taken || lines[j].moves[0] == move;
            if (!taken) request.searchMoves.push_back(move);
        }
        searchFresh(position, depth);
        return result;
    }
};

TEST_P(MultiPv, EndsInProportionWithTheLinesBestFirst) {
    const LinesCase& c = GetParam();
    const Position position = positionFrom(c.fields);
    searchFresh(position, c.depth);
    const SearchResult single = result;
    ASSERT_EQ(single.linesDepth, c.depth);
    int64_t separately = single.nodes;  // what the lines cost searched one by one
    PvLine known[3] = {single.lines[0]};
    int lead = 0;  // of the single line's move over the next one, from the two-line search

    for (int lines = 2; lines <= 3; ++lines) {
        separately += searchOthers(position, c.depth, known, lines - 1).nodes;
        SetUp();
        request.multiPv = lines;
        // A cap, so that a search that explodes fails here instead of running for hours
        const auto cap = int64_t(double(separately) * MAX_COST);
        request.nodes = cap;
        searchFresh(position, c.depth);
        SCOPED_TRACE(std::to_string(lines) + " lines: " + std::to_string(result.nodes) +
                     " nodes, one by one " + std::to_string(separately));
        ASSERT_EQ(result.linesDepth, c.depth) << "not ended within the cap";
        EXPECT_LE(result.nodes, cap);
        ASSERT_EQ(result.lineCount, lines);
        for (int i = 1; i < lines; ++i) {
            EXPECT_GE(result.lines[i - 1].score, result.lines[i].score) << "best first";
            for (int j = 0; j < i; ++j)
                EXPECT_NE(result.lines[j].moves[0], result.lines[i].moves[0]) << "one line a move";
        }
        if (lines == 2) lead = result.lines[0].score - result.lines[1].score;
        if (lead >= CLEAR_LEAD) {
            EXPECT_EQ(result.lines[0].moves[0], single.move) << "lead " << lead;
        }
        EXPECT_EQ(result.move, result.lines[0].moves[0]);
        std::copy(result.lines, result.lines + lines, known);
    }
}

INSTANTIATE_TEST_SUITE_P(Search, MultiPv, testing::ValuesIn(linesCases),
                         [](const testing::TestParamInfo<LinesCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
