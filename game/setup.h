// A new game from a position in text form: board, side to move, castling rights, en-passant
// square, with the halfmove clock and the move number.
#pragma once

#include "board/notation.h"

// Makes the described position the current one and the start of a new game record. Returns 0
// and changes nothing when buildPosition refuses it. The halfmove clock counts for the fifty-move
// rule; the move number (0 read as 1) numbers the moves of the new game.
int setupPosition(const char* board, char side, const char* castling, const char* enPassant,
                  int halfmoveClock = 0, int moveNumber = 1);
// The same from the four fields in one record, such as INITIAL_POSITION.
inline int setupPosition(const PositionText& text) {
    return setupPosition(text.board, text.side, text.castling, text.enPassant);
}
