// All moves of the side to move with their ordering scores; only check evasions when in check.
#pragma once

#include "board/position.h"

// Clears the list and appends the pseudo-legal moves of sideToMove; makeMove decides legality.
// Reads the search's hashMove, killerMoves and historyTable for the ordering scores.
void generateMoves(const Position& position, MoveList& list);

// 1 when move is among the moves generateMoves lists for the position: makeMove takes no other.
int isGeneratedMove(const Position& position, Move move);
