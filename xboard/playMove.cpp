#include "xboard/playMove.h"

#include <cstdio>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "system/clock.h"
#include "xboard/thinking.h"
#include "xboard/xboardState.h"

namespace {

// Two earlier occurrences of the new position with the same side to move, since the last capture
// or pawn move, make this the third. Entries before the start position belong to an older game.
int isThirdRepetition(int ply, const Position& position) {
    int matches = 0;
    int oldest = ply - position.halfmoveClock;
    if (oldest < startPly - 1) oldest = startPly - 1;
    for (int i = ply - 2; i >= oldest && matches < 2; i -= 2)
        if (keyHistory[i + 1] == position.key) ++matches;
    return matches == 2;
}

void announce(const Position& before, Move move) {
    char text[8];
    formatMove(before, move, text);
    if (before.sideToMove == WHITE)
        std::printf("%d. %s", gamePly / 2 + 1, xboardMode ? "... " : "");
    else
        std::printf("%d. ... ", gamePly / 2);
    std::printf("%s\n", text);
}

}  // namespace

void playMove() {
    // The clock first, for either side's move.
    int32_t start = readClock();
    int engineMoves = currentPosition.sideToMove != opponentSide;

    if (engineMoves) {
        XboardFrontEnd frontEnd(0);
        const SearchResult result = gameSearch.search(xboardSearchRequest(frontEnd));
        if (result.bookMissed) noteBookMiss();
        pendingMove = result.move;
        // Charge the clock
        timeLeft = timeLeft - float(clockElapsed(start, readClock())) + float(increment);
        if (movesToGo != 0) {
            --movesToGo;
            if (movesToGo == 0) {
                movesToGo = movesPerControl;
                timeLeft += baseTime * 100;
            }
        }
    }

    // A search without a legal move returns 0, which is no move to make.
    Position after = currentPosition;
    if (!makeLegalMove(after, pendingMove)) {
        std::printf("Errore - resettare prego");
        gameOver = 1;
        ++gamePly;
        return;
    }

    if (engineMoves) announce(currentPosition, pendingMove);

    // Game end
    const MateResult status = mateStatus(after);
    if (status == STALEMATE) {
        std::printf("1/2-1/2 {Stallo!}\n");
        gameOver = 1;
    } else if (status == CHECKMATE) {
        gameOver = 1;
        std::printf(after.sideToMove == BLACK ? "1-0 {Vince il Bianco}\n"
                                              : "0-1 {Vince il Nero}\n");
    } else {
        if (after.halfmoveClock >= 100) std::printf("1/2-1/2 {Regola delle 50 mosse}\n");
        if (isThirdRepetition(gamePly, after)) std::printf("1/2-1/2 {Triplice ripetizione}\n");
    }

    playIntoGame(pendingMove);
}
