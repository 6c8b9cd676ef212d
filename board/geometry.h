// How two squares lie to each other, answered by one lookup: [a][b] for any two squares. A byte
// each, so that the five tables together stay in the processor's nearest cache.
#pragma once

#include <cstdint>

extern int8_t sameRankOrFile[64][64];  // 1 on a common rank or file (a square with itself too)
extern int8_t sameDiagonal[64][64];    // 1 on a common diagonal, a square with itself excluded
extern int8_t sameLine[64][64];        // either of the two above
extern int8_t knightJump[64][64];      // 1 a knight's jump apart
extern int8_t kingDistance[64][64];    // king moves apart, 0..7

// Fills all five tables; start-up calls it once, before any move is generated.
void initGeometry();
