// All moves of the side to move; only check evasions when in check.
#pragma once

#include "board/position.h"

// Clears the list and appends the pseudo-legal moves of sideToMove, every score 0; makeMove
// decides legality, and the search gives the ordering scores. Keeps no state between calls.
void generateMoves(const Position& position, MoveList& list);

// 1 when move is among the moves generateMoves lists for the position: makeMove takes no other.
int isGeneratedMove(const Position& position, Move move);
