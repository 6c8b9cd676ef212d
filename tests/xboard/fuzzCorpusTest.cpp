// The fuzzing corpus replayed under the test build's sanitizers: every input that ever found its
// way into it must still run through the interpreter cleanly and leave a playable game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "game/gameControl.h"
#include "game/setup.h"
#include "tests/xboard/fuzzSession.h"

namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryInputRunsAndLeavesAConsistentGame) {
    fs::path corpus = fs::path(FALCONTE_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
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
        runFuzzSession(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(running, 0) << input;
        EXPECT_EQ(positionIsConsistent(currentPosition), 1) << input;
        EXPECT_GE(gamePly, startPly) << input;
    }
}

}  // namespace
