// Placeholder so the skeleton links; replaced by the real implementation.
#include "search/hashTables.h"

int searchAge = 0;
uint32_t transpositionEntries = 262144;
uint32_t pawnCacheEntries = 131072;
int setHashSize(int) { return 1; }
int allocateHashTables() { return 1; }
void freeHashTables() {}
void clearHashTables() {}
void storeEntry(HashKey, int, int, int, int, Move, int) {}
int probeEntry(HashKey, int, int, int, int&, int&, Move& move) { move = 0; return NO_VALUE; }
Move probeBestMove(HashKey) { return 0; }
void storePvMove(HashKey, Move) {}
