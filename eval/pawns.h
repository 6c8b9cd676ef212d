// Pawn structure: the cached part (piece-square values, doubled, backward, isolated, passed and
// side-by-side pawns, files, outposts, wing weaknesses) and the passed-pawn terms that depend on
// the pieces and so cannot be cached.
#pragma once

#include <cstdint>

#include "board/position.h"

// Wing indices into PawnEntry::wingWeakness.
constexpr int WHITE_KING_WING = 0;
constexpr int WHITE_QUEEN_WING = 1;
constexpr int BLACK_KING_WING = 2;
constexpr int BLACK_QUEEN_WING = 3;

// clang-format off
// Outpost squares by index i: white c5 d5 e5 f5 c6 d6 e6 f6, black c4 d4 e4 f4 c3 d3 e3 f3.
inline constexpr int outpostSquares[2][8] = {
    {26, 27, 28, 29, 18, 19, 20, 21},  // BLACK
    {34, 35, 36, 37, 42, 43, 44, 45},  // WHITE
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

// pawnCacheEntries entries (search/hashTables.h), allocated and freed with the transposition
// table; an entry is trusted only when its checkKey matches. Filled by evaluate.
extern PawnEntry* pawnCache;

// phaseKeys[gamePhase] mixed with the keys of every pawn on its square.
HashKey pawnKey(const Position& position);
// Fills every field of entry but checkKey for the current gamePhase; returns pawnScore.
int evaluatePawns(const Position& position, PawnEntry& entry);
// The cache entry for the position's pawns in the current phase, filled on a miss. Without an
// allocated cache it is computed into a scratch entry that the next call overwrites.
const PawnEntry& lookupPawnEntry(const Position& position);
// Empties the pawn cache; the next lookups all miss.
void clearPawnCache();

// The passed-pawn terms that depend on rooks, queens and kings, white's view.
int passedPawnTerms(const Position& position, const PawnEntry& entry);
