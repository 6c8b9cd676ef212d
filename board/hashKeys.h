// Zobrist keys from a fixed-seed generator, so that every run (and every book file) agrees on
// the key of a position bit for bit.
#pragma once

#include "board/position.h"

// The two keys that follow the pieces: the position's key and the pawns' own part of it. The moves
// hold them apart from the record while they work, so that they can live in registers.
struct PositionKeys {
    HashKey key;
    HashKey pawnKey;
};

// Key tables: constant once initHashKeys has run. pieceKeys row = piece code for black,
// piece code + 6 for white; row 0 (empty squares) is all zero.
extern HashKey pieceKeys[13][64];
extern HashKey whiteToMoveKey;
extern HashKey blackToMoveKey;
extern HashKey castleKeys[16];  // by the whole castleRights value
extern HashKey epKeys[64];      // by epSquare; entry 0 is "no en-passant square"
extern HashKey phaseKeys[4];    // by gamePhase; mixed into search and pawn-cache keys only

// Builds every key table; each call gives the same tables.
void initHashKeys();

// Minimal standard generator with a 32-entry shuffle, shared by the keys and the book choice.
// A seed <= 0 re-initialises the shuffle from it. Result in (0, 1).
double randomUniform(int32_t& seed);
int randomBit(int32_t& seed);

// Recomputes material, pieceCount, pieceList and pawnKey from the board and returns the key from
// scratch (the caller stores it). Changes no other field.
HashKey derivePosition(Position& position);

constexpr int pieceKeyRow(int piece, int colour) { return colour == WHITE ? piece + 6 : piece; }
inline void xorKey(HashKey& key, HashKey other) {
    key.low ^= other.low;
    key.high ^= other.high;
}
