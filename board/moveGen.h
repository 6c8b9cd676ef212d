// All moves of the side to move with their ordering scores; only check evasions when in check.
#pragma once

#include "board/position.h"

// Clears the list and appends the pseudo-legal moves of sideToMove; makeMove decides legality.
// Reads the search's hashMove, killerMoves and historyTable for the ordering scores.
void generateMoves(const Position& position, MoveList& list);
