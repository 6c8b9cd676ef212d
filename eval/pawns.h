// Pawn structure: the cached part (piece-square values, doubled, backward, isolated, passed and
// side-by-side pawns, files, outposts, wing weaknesses) and the passed-pawn terms that depend on
// the pieces and so cannot be cached.
#pragma once

#include <cstdint>

#include "board/hashKeys.h"
#include "board/position.h"
#include "eval/evaluate.h"

// Wing indices into PawnEntry::wingWeakness.
constexpr int WHITE_KING_WING = 0;
constexpr int WHITE_QUEEN_WING = 1;
constexpr int BLACK_KING_WING = 2;
constexpr int BLACK_QUEEN_WING = 3;

// clang-format off
// Outpost squares by index i, [colour][i].
inline constexpr int outpostSquares[2][8] = {
    {C4, D4, E4, F4, C3, D3, E3, F3},  // BLACK
    {C5, D5, E5, F5, C6, D6, E6, F6},  // WHITE
};
inline constexpr int outpostWeight[8] = {4, 5, 5, 4, 3, 6, 6, 3};
// clang-format on

// What one pawn structure in one phase is worth, and the facts about it the other terms read.
// 20 bytes, as the hash sizing counts it.
struct PawnEntry {
    uint32_t checkKey;        // low half of the pawnKey that filled the entry
    int16_t pawnScore;        // white's view
    uint8_t whiteOutposts;    // bit i: white outpostSquares[i] is an outpost
    uint8_t blackOutposts;    // bit i: black outpostSquares[i] is an outpost
    uint8_t wingWeakness[4];  // by the wing indices above: weakness marks plus shield holes
    uint8_t openFiles;        // file sets: bit f for file f
    uint8_t whiteHalfOpen;    // no white pawn, every black pawn backward (or none)
    uint8_t blackHalfOpen;    // no black pawn, every white pawn backward (or none)
    uint8_t whitePassed;      // files holding a white passed pawn
    uint8_t blackPassed;      // files holding a black passed pawn
};
static_assert(sizeof(PawnEntry) == 20);

// pawnCacheEntries entries, a power of two, at least 2: sized, allocated and freed together with
// the transposition table by the hash tables; an entry is trusted only when its checkKey matches.
// Filled by evaluate. Each thread that evaluates has a cache of its own, and its own count: the
// program's main thread the cache the hash tables allocate, a search helper one it allocates
// itself.
extern thread_local constinit uint32_t pawnCacheEntries;
extern thread_local constinit PawnEntry* pawnCache;

// The cache key of a pawn structure: a position's pawnKey with phaseKeys[gamePhase] mixed in.
inline HashKey phasedPawnKey(HashKey positionPawnKey) {
    xorKey(positionPawnKey, phaseKeys[gamePhase]);
    return positionPawnKey;
}
inline HashKey pawnKey(const Position& position) { return phasedPawnKey(position.pawnKey); }
// The cache entry a key belongs in; the cache must be allocated.
inline PawnEntry* pawnCacheSlot(HashKey key) {
    return &pawnCache[key.high & (pawnCacheEntries - 1)];
}
// Fills every field of entry but checkKey for the current gamePhase; returns pawnScore.
int evaluatePawns(const Position& position, PawnEntry& entry);
// The cache entry for the position's pawns in the current phase, filled on a miss. Without an
// allocated cache it is computed into a scratch entry that the next call overwrites.
const PawnEntry& lookupPawnEntry(const Position& position);
// Asks the processor to fetch the cache entry for a position with this pawnKey, in the current
// phase, ahead of its lookup.
inline void prefetchPawnEntry(HashKey positionPawnKey) {
    if (pawnCache != nullptr) __builtin_prefetch(pawnCacheSlot(phasedPawnKey(positionPawnKey)));
}
// Empties the pawn cache; the next lookups all miss.
void clearPawnCache();

// The passed-pawn terms that depend on rooks, queens and kings, white's view.
int passedPawnTerms(const Position& position, const PawnEntry& entry);
