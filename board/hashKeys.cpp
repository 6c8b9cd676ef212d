// Placeholder so the skeleton links; replaced by the real implementation.
#include "board/hashKeys.h"

HashKey pieceKeys[13][64];
HashKey whiteToMoveKey;
HashKey blackToMoveKey;
HashKey castleKeys[16];
HashKey epKeys[64];
HashKey phaseKeys[4];
void initHashKeys() {}
double randomUniform(int32_t&) { return 0.5; }
int randomBit(int32_t&) { return 0; }
HashKey derivePosition(Position&) { return {0, 0}; }
