// The quiescence search and the search stack that the alpha-beta search, the root search and the
// thinking output share with it.
#pragma once

#include <cstdint>

#include "board/position.h"

constexpr int MAX_PLY = 64;    // the quiescence search stops here; the stack holds plies 0..64
constexpr int PV_LENGTH = 68;  // room of one pvTable row, its terminating 0 included
constexpr int KING_CAPTURE_SCORE = 333333;  // the side to move can take the enemy king

// The search stack, indexed by the ply from the root of the current search (the root is ply 0).
// Written by the searches; the root search and the thinking output read row 0 of pvTable.
extern Position searchPositions[MAX_PLY + 1];  // the line being searched
extern MoveList searchMoveLists[MAX_PLY];      // moves generated at each ply
extern Move pvTable[MAX_PLY + 1][PV_LENGTH];   // [ply][i]: best line below ply, 0-terminated
// Moves taken from move lists, null moves and iterations begun since the root search started.
// 64 bits: a long analysis passes 2^31 moves within the hour.
extern int64_t nodeCount;
extern int32_t nodesSinceCheck;  // moves taken since the clock was last read
// The deepest ply a node of the current iteration stood at, quiescence included; the root search
// clears it at each iteration.
extern int selDepth;

// Row ply of pvTable becomes move followed by row ply + 1.
void setPvRow(int ply, Move move);

// Captures and promotions only, from searchPositions[ply]; fail-soft above, never below alpha.
int quiescenceSearch(int ply, int alpha, int beta);
