#include "game/setup.h"

#include <algorithm>

#include "board/notation.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"

int setupPosition(const char* board, char side, const char* castling, const char* enPassant,
                  int halfmoveClock, int moveNumber) {
    Position position;
    if (!buildPosition(position, board, side, castling, enPassant)) return 0;
    position.halfmoveClock = halfmoveClock;
    gameOver = 0;
    // The interface, not the engine, has the move after a set-up
    opponentSide = position.sideToMove;
    // White moves at odd plies, black at even ones: move n is ply 2n - 1 or 2n.
    int firstPly = 2 * std::max(moveNumber, 1) - (position.sideToMove == WHITE ? 1 : 0);
    startGameRecord(position, firstPly, 0);
    return 1;
}
