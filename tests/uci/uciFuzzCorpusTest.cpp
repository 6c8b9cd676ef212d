// The UCI fuzzing corpus replayed under the test build's sanitizers: every input that ever found
// its way into it must still run through the front end cleanly, end the session and leave a
// playable game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "game/gameControl.h"
#include "game/setup.h"
#include "tests/uci/uciFuzzSession.h"
#include "tests/uci/uciTestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(UciFuzzCorpus, EveryInputRunsAndLeavesAConsistentGame) {
    fs::path corpus = fs::path(FALCONTE_SOURCE_DIR) / "tests" / "fuzz" / "uciCorpus";
    ASSERT_TRUE(fs::is_directory(corpus));
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(corpus))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    ASSERT_FALSE(inputs.empty());
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        std::string data = text.str();
        testing::internal::CaptureStdout();
        runUciFuzzSession(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(positionIsConsistent(currentPosition), 1) << input;
        EXPECT_GE(gamePly, startPly) << input;
        // Every search ended with a move in coordinate notation, or with none.
        std::istringstream lines(output);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("bestmove", 0) == 0) {
                EXPECT_TRUE(matchesPattern(line, "bestmove {MOVE}{PONDER}|bestmove 0000")) << line;
            }
        }
    }
    // The xboard program's front end and flags for the tests that follow.
    resetGameControl();
}

}  // namespace
