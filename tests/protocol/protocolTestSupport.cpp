#include "tests/protocol/protocolTestSupport.h"

#include "protocol/commands.h"
#include "protocol/gameControl.h"
#include "protocol/inputPolling.h"
#include "protocol/mainLoop.h"
#include "protocol/moveText.h"
#include "protocol/setup.h"

void ProtocolSession::SetUp() {
    resetGameControl();
    setInputText("");
    ASSERT_EQ(setupPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", 'w', "KQkq", "-"), 1);
}

void ProtocolSession::TearDown() { useStandardInput(); }

std::string ProtocolSession::run(const std::string& text) {
    setInputText(text);
    testing::internal::CaptureStdout();
    while (running > 0) mainLoopPass();
    return testing::internal::GetCapturedStdout();
}

std::string ProtocolSession::interpret(const std::string& text) {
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
