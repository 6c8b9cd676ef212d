#include <gtest/gtest.h>

#include <cstring>

#include "board/makeMove.h"
#include "board/position.h"
#include "tests/board/boardTestSupport.h"

namespace {

TEST(PositionRecord, MovePacksFourFields) {
    Move move = makeMoveValue(52, 60, MOVE_PAWN | MOVE_PROMOTION | MOVE_CAPTURE, QUEEN);
    EXPECT_EQ(moveFrom(move), 52);
    EXPECT_EQ(moveTo(move), 60);
    EXPECT_EQ(moveFlags(move), 49);
    EXPECT_EQ(movePromotion(move), QUEEN);
    EXPECT_NE(move, makeMoveValue(52, 60, 49, KNIGHT));
}

TEST(PositionRecord, CastleMaskClearsRightsOfHomeSquares) {
    EXPECT_EQ(castleMask[0], 13);
    EXPECT_EQ(castleMask[4], 12);
    EXPECT_EQ(castleMask[7], 14);
    EXPECT_EQ(castleMask[56], 7);
    EXPECT_EQ(castleMask[60], 3);
    EXPECT_EQ(castleMask[63], 11);
    EXPECT_EQ(castleMask[27], 15);
}

TEST(PositionRecord, EmptySquareHasNoColour) {
    Position position = positionFrom(START_FIELDS);
    SquareContent e4 = position.squares[squareAt("e4")];
    EXPECT_EQ(e4.piece, EMPTY);
    EXPECT_EQ(e4.colour, NO_COLOR);
    EXPECT_NE(e4.colour, WHITE);
    EXPECT_NE(e4.colour, BLACK);
}

TEST(PositionRecord, MaterialAfterWinningAKnight) {
    Position position = positionFrom("4k3/8/8/3n4/4P3/8/8/4K3 w - -");
    EXPECT_EQ(position.material, -400);
    playMoves(position, "e4d5");
    EXPECT_EQ(position.sideToMove, BLACK);
    EXPECT_EQ(position.material, -200);
    Position start = positionFrom(START_FIELDS);
    Position startBlack = positionFrom("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -");
    EXPECT_EQ(start.material, 0);
    EXPECT_EQ(startBlack.material, 0);
}

TEST(PositionRecord, CopyTakesEveryByte) {
    Position original =
        positionFrom("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    original.extended = 1;
    original.lastMove = makeMoveValue(12, 28, MOVE_PAWN | MOVE_DOUBLE_STEP, 0);
    Position copy;
    std::memset(&copy, 0xA5, sizeof copy);
    copyPosition(copy, original);
    EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0);
}

}  // namespace
