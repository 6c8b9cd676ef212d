// Making moves in place (copy-make: there is no unmake), check and mate tests, move sorting.
#pragma once

#include "board/position.h"

// 1 when the move is legal; after 0 the position is half-changed and must be dropped.
// The move must come from generateMoves for this very position.
int makeMove(Position& position, Move move);
// The quiescence search's light make: no key, no castling rights, no legality or check test.
int makeCapture(Position& position, Move move);
int isInCheck(const Position& position, int colour);
// 0 a legal move exists, 1 checkmate, 2 stalemate.
int mateStatus(const Position& position);
// Stable insertion sort into descending score of the run first..last, both inclusive.
void sortMoves(ScoredMove* first, ScoredMove* last);
