// The transposition table and the memory of the pawn-structure cache, sized together from one
// budget in megabytes.
#pragma once

#include <cstdint>

#include "board/position.h"

constexpr int NO_VALUE = -21000;  // a probe without a usable score
constexpr int UPPER_BOUND = 1;
constexpr int LOWER_BOUND = 2;
constexpr int EXACT_SCORE = 3;

// Generation number of the current root search; written by the root search, used to replace.
extern int searchAge;
extern uint32_t transpositionEntries;  // a power of two, at least 2
extern uint32_t pawnCacheEntries;      // a power of two, at least 2

// 1 when the tables now have the size for this budget; 0 when the size is outside 1..4294 or the
// allocation failed, and the tables in use stay as they were.
int setHashSize(int megabytes);
// Rebuilds the key tables and allocates both tables at the current counts, zero-filled.
int allocateHashTables();
void freeHashTables();
// Empties both tables without resizing them.
void clearHashTables();

void storeEntry(HashKey key, int score, int alpha, int beta, int depth, Move move, int threat);
int probeEntry(HashKey key, int alpha, int beta, int depth, int& threat, int& nullMoveUseful,
               Move& move);
Move probeBestMove(HashKey key);
void storePvMove(HashKey key, Move move);
