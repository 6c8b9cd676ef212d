#include "tests/xboard/xboardTestSupport.h"

#include "board/moveText.h"
#include "game/gameControl.h"
#include "game/setup.h"
#include "system/inputPolling.h"
#include "xboard/commands.h"
#include "xboard/mainLoop.h"
#include "xboard/thinking.h"
#include "xboard/xboardState.h"

void XboardSession::SetUp() {
    resetGameControl();
    resetXboardState();
    setInputText("");
    ASSERT_EQ(setupPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", 'w', "KQkq", "-"), 1);
}

void XboardSession::TearDown() { useStandardInput(); }

std::string XboardSession::run(const std::string& text) {
    setInputText(text);
    testing::internal::CaptureStdout();
    while (running > 0) mainLoopPass();
    return testing::internal::GetCapturedStdout();
}

std::string XboardSession::interpret(const std::string& text) {
    setInputText(text);
    testing::internal::CaptureStdout();
    while (running > 0 && readWord(commandWord, sizeof commandWord)) {
        // A move word is the side to move's own: the engine never searches here. (No command word
        // reads as a move, so the commands see opponentSide as the previous words left it.)
        if (parseMove(currentPosition, commandWord) != 0) opponentSide = currentPosition.sideToMove;
        interpretCommand();
    }
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}
