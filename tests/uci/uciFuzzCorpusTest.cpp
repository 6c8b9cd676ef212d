// The UCI fuzzing corpus replayed under the test build's sanitizers: every input that ever found
// its way into it must still run through the front end cleanly, end the session and leave a
// playable game.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "board/makeMove.h"
#include "game/gameControl.h"
#include "tests/support/corpusReplay.h"
#include "tests/uci/uciFuzzSession.h"
#include "tests/uci/uciTestSupport.h"

namespace {

TEST(UciFuzzCorpus, EveryInputRunsAndLeavesAConsistentGame) {
    replayCorpus(
        std::filesystem::path(FALCONTE_SOURCE_DIR) / "tests" / "fuzz" / "uciCorpus",
        runUciFuzzSession, [](const std::filesystem::path& input, const std::string& printed) {
            EXPECT_EQ(positionIsConsistent(currentPosition), 1) << input;
            EXPECT_GE(gamePly, startPly) << input;
            // Every search ended with a move in coordinate notation, or with none.
            std::istringstream lines(printed);
            for (std::string line; std::getline(lines, line);) {
                if (line.rfind("bestmove", 0) == 0) {
                    EXPECT_TRUE(matchesPattern(line, "bestmove {MOVE}{PONDER}|bestmove 0000"))
                        << input << ": " << line;
                }
            }
        });
    // The xboard program's front end and flags for the tests that follow.
    resetGameControl();
}

}  // namespace
