// Placeholder so the skeleton links; replaced by the real implementation.
#include "board/geometry.h"

int sameRankOrFile[64][64];
int sameDiagonal[64][64];
int sameLine[64][64];
int knightJump[64][64];
int kingDistance[64][64];
void initGeometry() {}
