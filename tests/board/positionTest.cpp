/*
 * Pins down the position record from several sides: move packing, castling masks, material,
 * copying and the consistency check. Positions are built from text fields by positionFrom, then
 * changed by real moves or by hand. The corruption cases start from a position that passes
 * positionIsConsistent, spoil one thing and expect a refusal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/position.h"
#include "tests/board/boardTestSupport.h"

namespace {

TEST(PositionRecord, MovePacksFourFields) {
    // Squares count from a1 along the ranks, so 52 is e7 and 60 is e8.
    Move move = makeMoveValue(52, 60, MOVE_PAWN | MOVE_PROMOTION | MOVE_CAPTURE, QUEEN);
    EXPECT_EQ(moveFrom(move), 52);
    EXPECT_EQ(moveTo(move), 60);
    EXPECT_EQ(moveFlags(move), 49);
    EXPECT_EQ(movePromotion(move), QUEEN);
    EXPECT_NE(move, makeMoveValue(52, 60, 49, KNIGHT));
}

TEST(PositionRecord, CastleMaskClearsRightsOfHomeSquares) {
    // A mask holds the rights that survive a move touching its square: A1 drops 2 and H1 drops 1
    // from 15, and E1 drops both, leaving 12.
    EXPECT_EQ(castleMask[A1], 13);
    EXPECT_EQ(castleMask[E1], 12);
    EXPECT_EQ(castleMask[H1], 14);
    EXPECT_EQ(castleMask[A8], 7);
    EXPECT_EQ(castleMask[E8], 3);
    EXPECT_EQ(castleMask[H8], 11);
    EXPECT_EQ(castleMask[D4], 15);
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
    // Material is seen from the side to move. A pawn counts 200 and a knight 600, so White starts
    // at 200 - 600 = -400; after the capture Black is to move and faces the lone pawn, hence -200.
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
    // The fill pattern makes a byte that copyPosition skips, padding included, show up in the
    // memcmp.
    std::memset(&copy, 0xA5, sizeof copy);
    copyPosition(copy, original);
    EXPECT_EQ(std::memcmp(&copy, &original, sizeof copy), 0);
}

// The checker notices each kind of broken record it is meant to guard.
struct CorruptionCase {
    const char* name;
    void (*corrupt)(Position&);
};

// Captureless lambdas convert to the plain function pointer. Squares 20 and 30 are e3 and g4, both
// empty in the start position.
const CorruptionCase corruptionCases[] = {
    {"StaleKey", [](Position& p) { p.key.low ^= 1; }},
    {"WrongMaterial", [](Position& p) { p.material += 200; }},
    {"WrongPieceCount", [](Position& p) { p.pieceCount[WHITE] += 1; }},
    {"ListMissesAPiece", [](Position& p) { p.pieceList[WHITE][PAWN].count -= 1; }},
    {"ListNamesAnEmptySquare", [](Position& p) { p.pieceList[WHITE][KNIGHT].squares[0] = 20; }},
    {"WrongCheckFlag", [](Position& p) { p.inCheck = 1; }},
    {"EmptySquareWithColour", [](Position& p) { p.squares[30].colour = WHITE; }},
    {"BadSide", [](Position& p) { p.sideToMove = 2; }},
};

class PositionIsConsistent : public testing::TestWithParam<CorruptionCase> {};

TEST_P(PositionIsConsistent, CatchesTheFault) {
    Position position = positionFrom(START_FIELDS);
    // Without this a position that was refused from the outset would pass the test.
    ASSERT_TRUE(positionIsConsistent(position));
    GetParam().corrupt(position);
    EXPECT_FALSE(positionIsConsistent(position));
}

INSTANTIATE_TEST_SUITE_P(PositionRecord, PositionIsConsistent, testing::ValuesIn(corruptionCases),
                         caseName<CorruptionCase>);

// The search mixes the phase key into its keys: the check accepts such a key only when told so.
TEST(PositionRecord, ConsistentKeyMayCarryWhatWasMixedIn) {
    Position position = positionFrom(START_FIELDS);
    xorKey(position.key, phaseKeys[2]);
    EXPECT_FALSE(positionIsConsistent(position));
    EXPECT_TRUE(positionIsConsistent(position, phaseKeys[2]));
    EXPECT_FALSE(positionIsConsistent(position, phaseKeys[1]));
}

}  // namespace
