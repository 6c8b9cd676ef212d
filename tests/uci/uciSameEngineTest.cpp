// One engine behind both front ends: after ucinewgame, with the book off, "go depth N" chooses
// the move, score and node count of the probe's "search depth N"; and "falconte bench" is the
// probe's benchmark.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/uci/uciTestSupport.h"

namespace {

struct ProbeResult {
    std::string move;
    int score;
    int depth;  // the last completed iteration: a mate ends the search before the limit
    long long nodes;
};

// The value of a field of the probe's one-line JSON answer: a number or a string's text.
std::string jsonField(const std::string& line, const std::string& key) {
    const std::string marker = "\"" + key + "\":";
    std::size_t at = line.find(marker);
    if (at == std::string::npos) return "";
    at += marker.size();
    if (line[at] == '"') {
        std::size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    std::size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

// Runs the probe on the commands; returns its answer lines. Generous: the searches take their
// time under the sanitizers.
std::vector<std::string> runProbe(const std::string& commands) {
    std::istringstream output(runToEnd({.executable = FALCONTE_PROBE}, commands, 600));
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    return lines;
}

// Evaluation units to what the UCI line shows: centipawns, or moves to mate.
std::string uciScore(int score) {
    constexpr int MATE = 666666;
    if (score > 333333) return "mate " + std::to_string((MATE - score + 1) / 2);
    if (score < -333333) return "mate " + std::to_string(-((MATE + score) / 2));
    return "cp " + std::to_string(score * 100 / 200);
}

struct SameCase {
    const char* fields;  // board, side, castling, en passant
    int depth;
};

// Openings and middle games of both colours, an endgame, a mate.
const SameCase sameCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 7},
    {"rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -", 6},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 5},
    {"r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ -", 5},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 8},
    {"7k/8/8/8/8/8/R7/1R4K1 w - -", 5},
    // Again: only ucinewgame keeps the table's entries of the first search out of this one.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 7},
};

TEST(UciSameEngine, GoDepthIsTheProbesSearchDepth) {
    std::string commands;
    for (const SameCase& c : sameCases)
        commands += std::string("position fen ") + c.fields + "\nsearch depth " +
                    std::to_string(c.depth) + "\n";
    std::vector<ProbeResult> expected;
    for (const std::string& line : runProbe(commands)) {
        if (line.rfind("{\"move\":", 0) != 0) continue;
        expected.push_back({jsonField(line, "move"), std::stoi(jsonField(line, "score")),
                            std::stoi(jsonField(line, "depth")),
                            std::stoll(jsonField(line, "nodes"))});
    }
    ASSERT_EQ(expected.size(), std::size(sameCases));

    UciProcess program;
    ASSERT_TRUE(program.started());
    program.send("uci");
    ASSERT_TRUE(program.waitFor("uciok", 30));
    program.send("setoption name OwnBook value false");
    // A search on four threads, then one again: after ucinewgame nothing of it is left behind,
    // and one thread searches as it always has
    program.send("setoption name Threads value 4");
    program.send("position startpos");
    program.send("go depth 6");
    ASSERT_TRUE(program.waitFor("bestmove", 300));
    program.send("setoption name Threads value 1");
    for (std::size_t i = 0; i < std::size(sameCases); ++i) {
        const SameCase& c = sameCases[i];
        program.send("ucinewgame");
        program.send(std::string("position fen ") + c.fields);
        program.send("go depth " + std::to_string(c.depth));
        std::vector<std::string> seen;
        std::string best;
        ASSERT_TRUE(program.waitFor("bestmove", 300, &best, &seen)) << c.fields;
        const std::string last = lastLineWith(seen, "info depth ");
        EXPECT_EQ(bestMoveOf(best), expected[i].move) << c.fields;
        EXPECT_EQ(fieldAfter(last, "depth"), std::to_string(expected[i].depth)) << last;
        EXPECT_NE(last.find(" score " + uciScore(expected[i].score) + " nodes "), std::string::npos)
            << c.fields << "\n"
            << last << "\nprobe score " << expected[i].score;
        EXPECT_EQ(fieldAfter(last, "nodes"), std::to_string(expected[i].nodes)) << c.fields;
    }
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

TEST(UciBench, SameNodesAsTheProbeAndTheLineToolsRead) {
    std::string probeNodes;
    for (const std::string& line : runProbe("bench 3\n")) probeNodes = jsonField(line, "nodes");
    ASSERT_FALSE(probeNodes.empty());

    int exitCode = -1;
    std::string output = runWholeInput({"bench", "3"}, "", &exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(output.empty());
    ASSERT_EQ(output.back(), '\n');
    const std::string lastLine =
        output.substr(output.rfind('\n', output.size() - 2) + 1, std::string::npos);
    // "<nodes> nodes <nps> nps"
    std::istringstream words(lastLine);
    std::string nodes, nodesWord, nps, npsWord, more;
    words >> nodes >> nodesWord >> nps >> npsWord;
    EXPECT_EQ(nodesWord, "nodes") << lastLine;
    EXPECT_EQ(npsWord, "nps") << lastLine;
    EXPECT_FALSE(words >> more) << lastLine;
    EXPECT_GT(std::stoll(nps), 0) << lastLine;
    EXPECT_EQ(nodes, probeNodes);

    // A depth that is no depth is refused.
    runWholeInput({"bench", "0"}, "", &exitCode);
    EXPECT_EQ(exitCode, 1);
}

}  // namespace
