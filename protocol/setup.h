// Positions from their text form: board, side to move, castling rights, en-passant square.
#pragma once

#include "board/position.h"

// Builds the position the four fields describe. Returns 1 when the rest of the engine can play
// it; 0 (with position unspecified) for a position it cannot handle. Implausible en-passant
// squares and castling rights without their king and rook are dropped, not refused.
int buildPosition(Position& position, const char* board, char side, const char* castling,
                  const char* enPassant);

// Makes the described position the current one and the start of a new game record. Returns 0
// and changes nothing when buildPosition refuses it. The halfmove clock counts for the fifty-move
// rule; the move number (0 read as 1) numbers the moves of the new game.
int setupPosition(const char* board, char side, const char* castling, const char* enPassant,
                  int halfmoveClock = 0, int moveNumber = 1);
