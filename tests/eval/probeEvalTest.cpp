/*
 * Drives the probe program through its standard input and compares its answers, one line for each
 * command. All commands go to a single process, so later answers depend on the settings that
 * earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/pipedProgram.h"

namespace {

// Runs falconte-probe with the given input lines and returns its output lines.
std::vector<std::string> runProbe(const std::string& input) {
    std::istringstream output(runToEnd({.executable = FALCONTE_PROBE}, input, 60));
    std::vector<std::string> lines;
    for (std::string line; std::getline(output, line);) lines.push_back(line);
    return lines;
}

TEST(ProbeEval, HashStyleAndEvalCommands) {
    std::vector<std::string> lines = runProbe(
        "eval\nhash 3\nhash 0\nhash 8\nstyle 3\nstyle 2\n"
        "position fen 4k3/8/8/8/8/8/8/3QK3 b - -\neval\n");
    // Stops the test here on a wrong count, since the indexing below would otherwise run past the
    // end.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0],
              "{\"phase\":0,\"eval\":15,\"terms\":{\"material\":15,\"endgame\":null,\"style\":0,"
              "\"pawns\":0,\"passed\":0,\"development\":0,\"kingSafety\":0,\"pieces\":0}}");
    EXPECT_EQ(lines[1], "{\"tt\":131072,\"pawn\":16384}");
    // A refused size leaves the tables as hash 3 made them, so both counts repeat.
    EXPECT_EQ(lines[2], "{\"error\":\"hash size refused\",\"tt\":131072,\"pawn\":16384}");
    EXPECT_EQ(lines[3], "{\"tt\":262144,\"pawn\":131072}");
    EXPECT_NE(lines[4].find("\"error\""), std::string::npos);
    EXPECT_EQ(lines[5], "{\"style\":2}");
    // The endgame rule decides: later terms did not run
    EXPECT_EQ(lines[7],
              "{\"phase\":3,\"eval\":-7310,\"terms\":{\"material\":1785,\"endgame\":7310,"
              "\"style\":null,\"pawns\":null,\"passed\":null,\"development\":null,"
              "\"kingSafety\":null,\"pieces\":null}}");
}

}  // namespace
