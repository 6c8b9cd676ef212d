/*
 * Measures the search by running it to a fixed depth over a built-in list of positions and adding
 * up nodes and time. benchMain checks the depth argument, sets up the global tables and hands over
 * to runBench, which builds each position in turn and passes it to searchToDepth. That function
 * resets the search state before it searches, so a position's count doesn't depend on those
 * searched before it. The hash tables must be allocated before runBench starts and are freed only
 * after the totals are printed.
 */
#include "search/bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "board/geometry.h"
#include "board/notation.h"
#include "search/hashTables.h"
#include "search/searchManager.h"
#include "system/clock.h"

namespace {

// Openings, middle games with both kings exposed and castled, tactics, and endgames of every
// kind, so that the node total reacts to a change anywhere in the search.
const PositionText benchPositions[] = {
    INITIAL_POSITION,
    {"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R", 'b', "KQkq", "-"},
    {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR", 'w', "KQkq", "-"},
    {"r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R", 'w', "KQkq", "-"},
    {"rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R", 'b', "KQkq", "-"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", 'w', "KQkq", "-"},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1", 'w', "-", "-"},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R", 'w', "KQ", "-"},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R", 'b', "KQ", "-"},
    {"2rq1rk1/pp1bppbp/2np1np1/8/3NP3/1BN1BP2/PPPQ2PP/2KR3R", 'b', "-", "-"},
    {"r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R", 'w', "KQ", "-"},
    {"rnb1kb1r/pp3ppp/4pn2/q1pp4/3P4/2P1PN2/PP1N1PPP/R2QKB1R", 'w', "KQkq", "-"},
    {"r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1", 'w', "-", "-"},
    {"2kr3r/ppp2ppp/2n5/2b1p3/4P1b1/2NP1N2/PPP2PPP/R1B2RK1", 'w', "-", "-"},
    {"r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R", 'b', "KQkq", "d3"},
    {"3r1rk1/p4ppp/1pq1pn2/2b5/2P5/P1N1P3/1BQ2PPP/3R1RK1", 'w', "-", "-"},
    {"r4rk1/pp3ppp/2n1b3/q1pp2B1/8/P1Q2NP1/1PP1PP1P/2KR3R", 'w', "-", "-"},
    {"6k1/5ppp/8/8/8/8/8/R5K1", 'w', "-", "-"},
    {"r5k1/5ppp/8/8/8/8/5PPP/6K1", 'b', "-", "-"},
    {"8/8/6k1/R7/1R6/8/8/6K1", 'w', "-", "-"},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", 'w', "-", "-"},
    {"8/8/8/4k3/8/8/4P3/4K3", 'w', "-", "-"},
    {"8/8/1p6/p1p2k2/P1P5/1P3K2/8/8", 'w', "-", "-"},
    {"8/5pk1/6p1/7p/2R4P/6P1/r4P2/6K1", 'w', "-", "-"},
    {"8/8/4kn2/8/3K4/3B4/3N4/8", 'w', "-", "-"},
    {"6k1/8/6K1/6P1/8/8/8/8", 'w', "-", "-"},
    {"4k3/8/8/8/8/8/8/4K2R", 'w', "K", "-"},
    {"8/3q1k2/8/8/8/8/3Q4/4K3", 'b', "-", "-"},
    {"r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R", 'w', "KQkq", "-"},
    {"rn1qkb1r/pp2pppp/2p2n2/5b2/P1pP3N/2N5/1P2PPPP/R1BQKB1R", 'b', "KQkq", "-"},
    {"8/pp3k2/2p1p3/3pP1p1/3P2P1/2P2K2/PP6/8", 'w', "-", "-"},
    {"2r3k1/1q3ppp/p3p3/1p1nP3/3P4/P2Q1N2/1P3PPP/2R3K1", 'b', "-", "-"},
};

// Numbers positions from 1, so index 0 prints as 1. The flush makes each line appear as soon as
// its search ends, even when the output goes to a pipe.
void printPositionNodes(int index, int64_t nodes) {
    std::printf("posizione %2d: %lld nodi\n", index + 1, static_cast<long long>(nodes));
    std::fflush(stdout);
}

}  // namespace

FixedDepthResult searchToDepth(const Position& position, int depth, int multiPv) {
    // Nothing of an earlier search may leak into this one: the same position gives the same
    // nodes.
    const std::unique_ptr<SearchManager> manager = std::make_unique<SearchManager>();
    // A new manager alone is not enough, because the transposition table and searchAge are globals
    // that outlive it.
    resetSearchState(*manager);
    // The history holds the root's own key and nothing else, so no earlier game position is known
    // to the search.
    const HashKey history[1] = {position.key};
    SearchRequest request;
    request.root = position;
    request.history = history;
    request.depth = depth;
    request.multiPv = multiPv;
    const SearchResult found = manager->search(request);
    FixedDepthResult result;
    result.move = found.move;
    result.score = found.score;
    result.depth = found.depth;
    result.nodes = found.nodes;
    std::copy(found.pv, found.pv + PV_LENGTH, result.pv);
    result.lineCount = found.lineCount;
    // Only the first lineCount entries are filled; a caller must not read beyond them.
    std::copy(found.lines, found.lines + found.lineCount, result.lines);
    return result;
}

BenchResult runBench(int depth, void (*perPosition)(int index, int64_t nodes)) {
    BenchResult result = {0, 0, 0, 0};
    const auto start = std::chrono::steady_clock::now();
    // Both clocks start before the loop, so the times also cover building the positions, resetting
    // the state and whatever perPosition does.
    const int64_t cpuStart = processorMilliseconds();
    int index = 0;
    for (const PositionText& bench : benchPositions) {
        Position position;
        // Every position of the list is one the set-up takes.
        if (!buildPosition(position, bench.board, bench.side, bench.castling, bench.enPassant))
            continue;
        const int64_t nodes = searchToDepth(position, depth).nodes;
        result.nodes += nodes;
        if (perPosition != nullptr) perPosition(index, nodes);
        // Advances only after a search, so the numbers given to perPosition have no gaps.
        ++index;
    }
    result.wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    result.cpuMs = processorMilliseconds() - cpuStart;
    // Multiplying first keeps the precision: 3,000,000 nodes in 1,500 ms give 2,000,000 per
    // second. A run too short for the clock counts as 1 ms, which avoids a division by zero.
    result.nps = result.nodes * 1000 / std::max<int64_t>(result.cpuMs, 1);
    return result;
}

int benchMain(int argc, char** argv) {
    int depth = 8;
    if (argc > 2) {
        char* end = nullptr;
        long value = std::strtol(argv[2], &end, 10);
        // Rejects text without a leading number, trailing characters as in "12x", and values out
        // of range. A number too large for long is clamped by strtol and so fails the upper limit
        // too. Nothing is allocated yet, so returning here needs no cleanup.
        if (end == argv[2] || *end != '\0' || value < 1 || value > MAX_ITERATION) {
            std::printf("uso: falconte bench [profondita' da 1 a 64]\n");
            return 1;
        }
        depth = int(value);
    }
    // The tables at their start-up size and no settings file: the same signature everywhere.
    allocateHashTables();
    // allocateHashTables has also built the hash key tables, so both set-up steps are finished
    // before the first position is made.
    initGeometry();
    BenchResult result = runBench(depth, printPositionNodes);
    std::printf("tempo: %lld ms (processore %lld ms)\n", static_cast<long long>(result.wallMs),
                static_cast<long long>(result.cpuMs));
    std::printf("%lld nodes %lld nps\n", static_cast<long long>(result.nodes),
                static_cast<long long>(result.nps));
    // Also nulls the table pointers, so a later probe or store finds no table and returns early.
    freeHashTables();
    return 0;
}
