// The transposition table and the memory of the pawn-structure cache, sized together from one
// budget in megabytes.
#pragma once

#include <cstdint>

#include "board/position.h"

constexpr int MAX_HASH_MEGABYTES = 4294;  // the largest budget whose byte count fits in 32 bits
// Stored values fit 16 bits within this bound: a score beyond it (a mate) is kept as a bound at
// it, so a search can report exactly this value where the truth is a mate.
constexpr int MAX_STORED_VALUE = 32000;
constexpr int NO_VALUE = -21000;  // a probe without a usable score
constexpr int UPPER_BOUND = 1;
constexpr int LOWER_BOUND = 2;
constexpr int EXACT_SCORE = 3;

// One slot of the transposition table; two adjacent slots (2i, 2i+1) form a bucket. Only 48 bits
// of the key are kept: the low half and the top 16 bits of the high half. Sixteen bytes, so that
// a bucket is 32 bytes and, the table being aligned to cache lines, a probe touches one line.
//
// Search threads share the table and never lock it. A slot is read and written as two 64-bit
// words, each whole, but two threads writing one slot at once may leave one's first word beside
// the other's second. So the low half of the key is stored mixed with everything else in the slot
// (mixedKeyLow, see storedKeyLow): a slot whose words come from two writes matches no key, and
// its data is never used.
struct alignas(16) TranspositionEntry {
    uint32_t mixedKeyLow;  // the key's low half, mixed with the rest of the slot
    Move move;             // best move found, 0 = none
    uint16_t keyHigh16;
    int16_t value;   // side to move's view, within -32000..32000, or NO_VALUE after storePvMove
    uint8_t bound;   // UPPER_BOUND, LOWER_BOUND or EXACT_SCORE
    uint8_t depth;   // the caller's stored depth, half plies
    uint8_t age;     // searchAge when written
    uint8_t threat;  // 1 when the side to move was found threatened with mate
};
static_assert(sizeof(TranspositionEntry) == 16);

// Generation number of the current root search; written by the root search, used to replace.
extern int searchAge;
// Set while a search of several root lines runs. Its lines, searched in windows far apart, meet
// the same positions: there a position's newest result replaces one as deep, and a result
// without a best move keeps the move the position had.
extern int linesShareTable;
extern int hashMegabytes;              // the budget the tables were last sized for; 8 at start
extern uint32_t transpositionEntries;  // a power of two, at least 2
// transpositionEntries slots, zero-filled when allocated; written by the store operations below.
extern TranspositionEntry* transpositionTable;

// 1 when the tables now have the size for this budget; 0 when the size is outside 1..4294 or the
// allocation failed, and the tables in use stay as they were.
int setHashSize(int megabytes);
// The entry counts setHashSize would choose for this budget, without allocating; 0 when the budget
// is outside 1..4294 megabytes (the counts are then left alone).
int computeHashSizes(int megabytes, uint32_t& ttEntries, uint32_t& pawnEntries);
// Rebuilds the key tables and allocates both tables at the current counts, zero-filled.
int allocateHashTables();
void freeHashTables();
// Empties both tables without resizing them.
void clearHashTables();

// Starts loading the bucket of a position whose probe follows soon: a probe mostly misses the
// caches, and the work between making a move and probing its position can hide part of the wait.
inline void prefetchBucket(HashKey key) {
    if (transpositionTable == nullptr) return;
    const char* bucket = reinterpret_cast<const char*>(
        &transpositionTable[key.high & (transpositionEntries - 1) & ~1u]);
    __builtin_prefetch(bucket);
}

// What a slot's words mix into the key's low half; 0 for an empty (all-zero) slot.
uint32_t slotCheck(const TranspositionEntry& entry);
// The low half of the key of the position a slot holds (0 for an empty one), as a probe sees it.
inline uint32_t storedKeyLow(const TranspositionEntry& entry) {
    return entry.mixedKeyLow ^ slotCheck(entry);
}
// A copy of a slot of the table, each of its two words read whole.
TranspositionEntry loadSlot(const TranspositionEntry& slot);

#ifdef FALCONTE_TABLE_STATS
// A diagnostics build only (cmake -DFALCONTE_TABLE_STATS=ON): each write carries its thread's
// number above the threat bit, and each thread counts its probes, those that found their position,
// and of these the ones whose entry another thread wrote.
struct alignas(64) TableStats {  // a cache line each: no thread slows another
    int64_t probes;
    int64_t hits;
    int64_t foreignHits;
};
constexpr int MAX_COUNTED_THREADS = 128;
extern TableStats tableStats[MAX_COUNTED_THREADS];  // by thread number; each writes its own
extern thread_local int tableWriter;                // this thread's number
#endif

void storeEntry(HashKey key, int score, int alpha, int beta, int depth, Move move, int threat);
int probeEntry(HashKey key, int alpha, int beta, int depth, int& threat, int& nullMoveUseful,
               Move& move);
Move probeBestMove(HashKey key);
// The permille of the transposition table written by the current search, sampled from its first
// thousand entries (all of them in a smaller table): a GUI's "hashfull", cheap enough to show
// every second.
int hashTableUse();
void storePvMove(HashKey key, Move move);
