// Placeholder so the skeleton links; replaced by the real implementation.
#include "board/makeMove.h"

int makeMove(Position&, Move) { return 0; }
int makeCapture(Position&, Move) { return 1; }
int isInCheck(const Position&, int) { return 0; }
int mateStatus(const Position&) { return 2; }
void sortMoves(ScoredMove*, ScoredMove*) {}
