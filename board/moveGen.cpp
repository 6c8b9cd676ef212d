// Placeholder so the skeleton links; replaced by the real implementation.
#include "board/moveGen.h"

void generateMoves(const Position&, MoveList& list) { list.count = 0; }
