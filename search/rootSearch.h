// Turns a position and a time budget into the move to play: book, then iterative deepening.
#pragma once

#include "board/position.h"

constexpr int rootDepthBonus = 48;  // iteration n searches n * 64 - 64 + 48 (1/64 ply)

// Root-search state that survives from one search to the next.
extern int lastDepth;      // last completed iteration of the most recent search; 1 at start-up
extern int prevScore;      // root score of the last completed iteration
extern int ponderElapsed;  // hundredths of a second the last ponder search ran

// ply is the index of the position in keyHistory, normally gamePly. Returns 0 when there is no
// move (no legal move, or a ponder search without an expected reply).
Move rootSearch(Position position, int budget, int ply);

// The budget of the engine's own move in hundredths of a second, from the game-control clock.
int timeBudget();
