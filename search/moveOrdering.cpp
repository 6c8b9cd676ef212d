#include "search/moveOrdering.h"

Move hashMove = 0;
Move killerMoves[2][3] = {};
int32_t historyTable[64 * 64] = {};
