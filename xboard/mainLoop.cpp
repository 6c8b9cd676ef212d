#include "xboard/mainLoop.h"

#include <csignal>
#include <cstdio>

#include "board/makeMove.h"
#include "board/moveText.h"
#include "book/book.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "search/hashTables.h"
#include "system/inputPolling.h"
#include "xboard/commands.h"
#include "xboard/playMove.h"
#include "xboard/thinking.h"
#include "xboard/xboardState.h"

namespace {

const char BANNER[] =
    "\n-----------------------------------------------"
    "\n                F A L C O N T E  4             "
    "\n-----------------------------------------------"
    "\n            "
    "\n-----------------------------------------------"
    "\n This chess engine work under WinBoard interface."
    "\n-----------------------------------------------"
    "\n---------------- Commands List ----------------\n"
    "\n   quit      -> end Falconte"
    "\n-----------------------------------------------"
    "\n";

// The hint: the predicted reply of a finished ponder search, else a book move, else the reply the
// last search expected.
void printRequestedHint() {
    if (!hintRequested) return;
    Move hint = 0;
    const PonderOutcome ponder = gameSearch.lastPonderSearch();
    if (ponder.done)
        hint = ponder.reply;
    else if (bookEnabled)
        hint = probeBook(currentPosition);
    if (hint == 0) hint = gameSearch.expectedReply();
    if (isLegalMove(currentPosition, hint)) {
        char text[8];
        formatMove(currentPosition, hint, text);
        std::printf("Suggerisco: %s\n", text);
    }
    hintRequested = 0;
}

}  // namespace

void mainLoopPass() {
    printRequestedHint();

    // An interrupt from the console or the interface must not end the program.
    std::signal(SIGINT, SIG_IGN);

    // Ponder
    if (gamePly > 2 && opponentSide == currentPosition.sideToMove && forceMode == 0 &&
        gameSearch.lastPonderSearch().done == 0 && ponderEnabled == 1) {
        // The search of the position after the reply it expects, one ply further on
        XboardFrontEnd pondering(1);
        SearchRequest request = xboardSearchRequest(pondering);
        request.ply = gamePly + 1;
        request.history = historyUpTo(gamePly + 1);
        request.ponder = 1;
        gameSearch.search(request);
    }

    // Analyse
    if (analyseMode) {
        XboardFrontEnd analysing(0);
        if (gameSearch.search(xboardSearchRequest(analysing)).bookMissed) noteBookMiss();
        opponentSide = currentPosition.sideToMove;
    }

    if (forceMode) opponentSide = currentPosition.sideToMove;
    std::fflush(stdout);

    if (opponentSide == currentPosition.sideToMove || gameOver) {
        if (!readWord(commandWord, sizeof commandWord)) {
            // The end of input ends the program as "quit" does.
            gameOver = 1;
            running = 0;
        } else {
            interpretCommand();
            // A command that met the end of input while reading its arguments ends it too.
            if (inputExhausted()) {
                gameOver = 1;
                running = 0;
            }
        }
    } else {
        std::fflush(stdout);
        playMove();
    }
    std::fflush(stdout);
}

void printBanner() { std::fputs(BANNER, stdout); }

void runMainLoop() {
    while (running > 0) mainLoopPass();
    freeHashTables();
}
