#include <gtest/gtest.h>

#include "board/rays.h"
#include "board/squareSets.h"
#include "tests/board/boardTestSupport.h"

namespace {

// Boards with pieces in the corners, on every edge and in each block of sixteen squares.
const char* const boards[] = {
    START_FIELDS,
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "7k/8/8/8/8/8/8/K7 w - -",
    "q6k/1P3P2/8/3pP3/8/8/1p4p1/K5Qr w - -",
};

// The occupied squares, read sixteen at a time, against the board square by square.
TEST(SquareSets, OccupiedSquaresAreThoseWithAPiece) {
    for (const char* fields : boards) {
        const Position position = positionFrom(fields);
        SquareSet expected = 0;
        for (int square = 0; square < 64; ++square)
            if (position.squares[square].piece != EMPTY) expected |= squareBit(square);
        EXPECT_EQ(occupiedSquares(position.squares), expected) << fields;
    }
}

// The bit scan against a step-by-step walk, from every square in every direction: the nearest
// piece is the lowest bit on rising walks and the highest on falling ones.
TEST(SquareSets, NearestOnRayIsTheFirstPieceOfTheWalk) {
    for (const char* fields : boards) {
        const Position position = positionFrom(fields);
        const SquareSet occupied = occupiedSquares(position.squares);
        for (int square = 0; square < 64; ++square) {
            for (int direction = 0; direction < 8; ++direction) {
                const Ray& ray = rays[square][direction];
                int first = -1;
                for (int i = 0; i < ray.length && first < 0; ++i)
                    if (position.squares[ray.squares[i]].piece != EMPTY) first = ray.squares[i];
                EXPECT_EQ(nearestOnRay(square, direction, occupied), first)
                    << fields << ", square " << square << ", direction " << direction;
            }
        }
    }
}

}  // namespace
