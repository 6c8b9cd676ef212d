// Square-to-square walks used by the attack tests, the generators and the static exchange,
// computed at compile time so that no walk ever tests the board's edge itself.
#pragma once

#include <array>
#include <cstdint>

// Directions by index, in the orders the walks need them:
// diagonals 0 north-east, 1 north-west, 2 south-east, 3 south-west;
// straights 4 east, 5 west, 6 south, 7 north.
constexpr int NORTH_EAST = 0;
constexpr int NORTH_WEST = 1;
constexpr int SOUTH_EAST = 2;
constexpr int SOUTH_WEST = 3;
constexpr int EAST = 4;
constexpr int WEST = 5;
constexpr int SOUTH = 6;
constexpr int NORTH = 7;

inline constexpr int directionFile[8] = {1, -1, 1, -1, 1, -1, 0, 0};
inline constexpr int directionRank[8] = {1, 1, -1, -1, 0, 0, -1, 1};

// [square][direction]: the squares from the nearest outwards, then the number of them.
struct Ray {
    int8_t squares[7];
    int8_t length;
};
using RayTable = std::array<std::array<Ray, 8>, 64>;

constexpr RayTable buildRays() {
    RayTable rays{};
    for (int square = 0; square < 64; ++square)
        for (int direction = 0; direction < 8; ++direction) {
            Ray& ray = rays[square][direction];
            int file = (square & 7) + directionFile[direction];
            int rank = (square >> 3) + directionRank[direction];
            while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
                ray.squares[ray.length++] = int8_t(rank * 8 + file);
                file += directionFile[direction];
                rank += directionRank[direction];
            }
        }
    return rays;
}
inline constexpr RayTable rays = buildRays();

// [from][to]: 1 << the direction of the walk from one square that reaches the other, 0 when
// no walk does (the squares share no line, or are the same).
using DirectionBitTable = std::array<std::array<uint8_t, 64>, 64>;

constexpr DirectionBitTable buildDirectionBits() {
    DirectionBitTable bits{};
    for (int square = 0; square < 64; ++square)
        for (int direction = 0; direction < 8; ++direction)
            for (int i = 0; i < rays[square][direction].length; ++i)
                bits[square][rays[square][direction].squares[i]] = uint8_t(1 << direction);
    return bits;
}
inline constexpr DirectionBitTable directionBit = buildDirectionBits();

// The bits of directionBit for walks along ranks and files.
constexpr int STRAIGHT_DIRECTIONS = 1 << EAST | 1 << WEST | 1 << SOUTH | 1 << NORTH;

// Fixed lists of targets on the board, in the generators' order, then how many.
struct Targets {
    int8_t squares[8];
    int8_t count;
};
using TargetTable = std::array<Targets, 64>;

// The squares reached from each square by fixed steps (file, rank), in step order, within the
// board.
constexpr TargetTable buildStepTargets(const int (&fileStep)[8], const int (&rankStep)[8]) {
    TargetTable targets{};
    for (int square = 0; square < 64; ++square)
        for (int i = 0; i < 8; ++i) {
            int file = (square & 7) + fileStep[i];
            int rank = (square >> 3) + rankStep[i];
            if (file >= 0 && file < 8 && rank >= 0 && rank < 8)
                targets[square].squares[targets[square].count++] = int8_t(rank * 8 + file);
        }
    return targets;
}

// Knight jumps +10, -6, +6, -10, +17, +15, -15, -17.
constexpr int knightFileSteps[8] = {2, 2, -2, -2, 1, -1, 1, -1};
constexpr int knightRankSteps[8] = {1, -1, 1, -1, 2, 2, -2, -2};
inline constexpr TargetTable knightTargets = buildStepTargets(knightFileSteps, knightRankSteps);

// King steps +7, +8, +9, -1, +1, -7, -8, -9.
constexpr int kingFileSteps[8] = {-1, 0, 1, -1, 1, 1, 0, -1};
constexpr int kingRankSteps[8] = {1, 1, 1, 0, 0, -1, -1, -1};
inline constexpr TargetTable kingTargets = buildStepTargets(kingFileSteps, kingRankSteps);

static_assert(knightTargets[6].count == 3 && knightTargets[6].squares[0] == 12);  // g1: e2 first
static_assert(rays[0][NORTH_EAST].length == 7 && rays[0][NORTH_EAST].squares[6] == 63);
static_assert(rays[8][SOUTH_EAST].length == 1 && rays[8][SOUTH_EAST].squares[0] == 1);
// a1 to h8, e4 to e1, e4 to f6 (a knight's jump), e4 to itself
static_assert(directionBit[0][63] == 1 << NORTH_EAST && directionBit[28][4] == 1 << SOUTH &&
              directionBit[28][45] == 0 && directionBit[28][28] == 0);
