// The fuzzing corpus replayed under the test build's sanitizers: every input that ever found its
// way into it must still run through the interpreter cleanly and leave a playable game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/makeMove.h"
#include "game/gameControl.h"
#include "tests/support/corpusReplay.h"
#include "tests/xboard/fuzzSession.h"
#include "xboard/xboardState.h"

namespace {

TEST(FuzzCorpus, EveryInputRunsAndLeavesAConsistentGame) {
    replayCorpus(std::filesystem::path(FALCONTE_SOURCE_DIR) / "tests" / "fuzz" / "corpus",
                 runFuzzSession, [](const std::filesystem::path& input, const std::string&) {
                     EXPECT_EQ(running, 0) << input;
                     EXPECT_EQ(positionIsConsistent(currentPosition), 1) << input;
                     EXPECT_GE(gamePly, startPly) << input;
                 });
}

}  // namespace
