#include <gtest/gtest.h>

#include "board/position.h"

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
