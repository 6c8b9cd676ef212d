// Positions from their text form: board, side to move, castling rights, en-passant square.
#pragma once

#include "board/position.h"

// Builds the position the four fields describe. Returns 1 when the rest of the engine can play
// it; 0 (with position unspecified) for a position it cannot handle. Implausible en-passant
// squares and castling rights without their king and rook are dropped, not refused. The board
// text is looked at up to its boardCharacters-th character: 60 for the xboard set-up, which cuts
// longer texts; a whole FEN board has at most 71.
constexpr int SETUP_BOARD_CHARACTERS = 60;
int buildPosition(Position& position, const char* board, char side, const char* castling,
                  const char* enPassant, int boardCharacters = SETUP_BOARD_CHARACTERS);

// Makes the described position the current one and the start of a new game record. Returns 0
// and changes nothing when buildPosition refuses it.
int setupPosition(const char* board, char side, const char* castling, const char* enPassant);

// 1 when the record's invariants hold: one king a side first in its list, lists matching the
// board, counts, material and key as derivePosition would give them.
int positionIsConsistent(const Position& position);

// The "edit" dialogue: piece placements read word by word until a word beginning with '.'. A
// position that buildPosition refuses is reported and the game stays as it was.
void editPosition();
