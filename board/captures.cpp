// Placeholder so the skeleton links; replaced by the real implementation.
#include "board/captures.h"

int captureThreshold = 0;
void generateCaptures(const Position&, MoveList& list) { list.count = 0; }
int staticExchange(int, Position, int, int) { return 0; }
