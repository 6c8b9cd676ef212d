// How two squares lie to each other, answered by one lookup: [a][b] for any two squares.
#pragma once

extern int sameRankOrFile[64][64];  // 1 on a common rank or file (a square with itself too)
extern int sameDiagonal[64][64];    // 1 on a common diagonal, a square with itself excluded
extern int sameLine[64][64];        // either of the two above
extern int knightJump[64][64];      // 1 a knight's jump apart
extern int kingDistance[64][64];    // king moves apart, 0..7

// Fills all five tables; start-up calls it once, before any move is generated.
void initGeometry();
