#include "board/hashKeys.h"

HashKey pieceKeys[13][64];
HashKey whiteToMoveKey;
HashKey blackToMoveKey;
HashKey castleKeys[16];
HashKey epKeys[64];
HashKey phaseKeys[4];

namespace {

constexpr int32_t KEY_SEED = -1712913483;
constexpr int64_t MODULUS = 2147483647;

// Shuffle table and the last value taken out of it, shared by every caller of randomUniform.
int32_t shuffleTable[32];
int32_t lastTaken = 0;

// One step of the minimal standard generator; exact in 64 bits.
int32_t nextSeed(int32_t seed) {
    int64_t k = seed / 127773;
    int64_t next = 16807 * int64_t(seed) - k * MODULUS;
    if (next < 0) next += MODULUS;
    return int32_t(next);
}

HashKey drawKey(int32_t& seed) {
    HashKey key = {0, 0};
    for (int bit = 0; bit < 32; ++bit) {
        key.low |= uint32_t(randomBit(seed)) << bit;
        key.high |= uint32_t(randomBit(seed)) << bit;
    }
    return key;
}

}  // namespace

double randomUniform(int32_t& seed) {
    // Re-initialisation
    if (seed <= 0 || lastTaken == 0) {
        int64_t start = -int64_t(seed);  // 64 bits: the negated seed may not fit
        seed = start < 1 ? 1 : int32_t(start);
        for (int j = 39; j >= 0; --j) {
            seed = nextSeed(seed);
            if (j < 32) shuffleTable[j] = seed;
        }
        lastTaken = shuffleTable[0];
    }
    // Step and shuffle
    seed = nextSeed(seed);
    int j = lastTaken / 67108864;
    lastTaken = shuffleTable[j];
    shuffleTable[j] = seed;
    double value = double(lastTaken) / double(MODULUS);
    return value > 0.99999988 ? 0.99999988 : value;
}

int randomBit(int32_t& seed) { return randomUniform(seed) > 0.5 ? 1 : 0; }

void initHashKeys() {
    int32_t keySeed = KEY_SEED;  // negative: the first draw re-initialises the shuffle
    for (int square = 0; square < 64; ++square) pieceKeys[0][square] = {0, 0};
    for (int row = 1; row < 13; ++row)
        for (int square = 0; square < 64; ++square) pieceKeys[row][square] = drawKey(keySeed);
    whiteToMoveKey = {0, 0};
    blackToMoveKey = {0, 0};
    for (int bit = 0; bit < 32; ++bit) {
        whiteToMoveKey.low |= uint32_t(randomBit(keySeed)) << bit;
        whiteToMoveKey.high |= uint32_t(randomBit(keySeed)) << bit;
        blackToMoveKey.low |= uint32_t(randomBit(keySeed)) << bit;
        blackToMoveKey.high |= uint32_t(randomBit(keySeed)) << bit;
    }
    for (HashKey& key : castleKeys) key = drawKey(keySeed);
    for (HashKey& key : epKeys) key = drawKey(keySeed);
    for (HashKey& key : phaseKeys) key = drawKey(keySeed);
}

HashKey derivePosition(Position& position) {
    position.material = 0;
    position.pieceCount[BLACK] = 0;
    position.pieceCount[WHITE] = 0;
    for (auto& lists : position.pieceList)
        for (PieceList& list : lists) list.count = 0;

    HashKey key = {0, 0};
    position.pawnKey = {0, 0};
    for (int square = 0; square < 64; ++square) {
        int piece = position.squares[square].piece;
        int colour = position.squares[square].colour;
        if (colour == NO_COLOR) continue;  // empty: no key, no material, no list
        xorKey(key, pieceKeys[pieceKeyRow(piece, colour)][square]);
        if (piece == PAWN) xorKey(position.pawnKey, pieceKeys[pieceKeyRow(PAWN, colour)][square]);
        position.material += colour == position.sideToMove ? pieceValue[piece] : -pieceValue[piece];
        if (piece >= KNIGHT) ++position.pieceCount[colour];
        PieceList& list = position.pieceList[colour][piece];
        // A tenth piece of a kind has no slot; set-ups refuse such boards before they get here.
        if (list.count < int(sizeof list.squares)) list.squares[list.count++] = int8_t(square);
    }
    xorKey(key, position.sideToMove == WHITE ? whiteToMoveKey : blackToMoveKey);
    xorKey(key, castleKeys[position.castleRights & ALL_CASTLE_RIGHTS]);
    xorKey(key, epKeys[position.epSquare & 63]);
    return key;
}
