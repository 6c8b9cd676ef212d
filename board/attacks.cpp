// Placeholder so the skeleton links; replaced by the real implementation.
#include "board/attacks.h"

int diagonalAttacks(int, const Position&, int) { return 0; }
int straightAttacks(int, const Position&, int) { return 0; }
int knightAttacks(int, const Position&, int) { return 0; }
int isSquareAttacked(int, const Position&, int) { return 0; }
