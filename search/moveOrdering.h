// Move-ordering state written by the search and read by the move generator.
#pragma once

#include "board/position.h"

extern Move hashMove;                  // the stored best move of the node being generated, 0 = none
extern Move killerMoves[2][3];         // [side to move][first, second, third]; never cleared
extern int32_t historyTable[64 * 64];  // [from * 64 + to]; cleared at each root search
