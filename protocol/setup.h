// Positions from their text form: board, side to move, castling rights, en-passant square.
#pragma once

#include "board/position.h"

// Builds the position the four fields describe. Returns 1 when the rest of the engine can play
// it; 0 (with position unspecified) for a position it cannot handle. Implausible en-passant
// squares and castling rights without their king and rook are dropped, not refused.
int buildPosition(Position& position, const char* board, char side, const char* castling,
                  const char* enPassant);

// Makes the described position the current one and the start of a new game record. Returns 0
// and changes nothing when buildPosition refuses it.
int setupPosition(const char* board, char side, const char* castling, const char* enPassant);

// The "edit" dialogue: piece placements read word by word until a word beginning with '.'. A
// position that buildPosition refuses is reported and the game stays as it was.
void editPosition();
