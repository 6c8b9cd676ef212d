// Placeholder so the skeleton links; replaced by the real implementation.
#include "eval/evaluate.h"

int gamePhase = 0;
int playingStyle = 1;
int pieceSquareTable[2][7][64];
void setGamePhase(const Position&) {}
int evaluate(const Position&) { return 0; }
