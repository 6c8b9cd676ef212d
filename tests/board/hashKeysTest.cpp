/*
 * Pins the random numbers behind the position key: chosen table entries must match fixed 32-bit
 * halves, and so must the keys of three positions reached by playing moves. The keys carried along
 * by the moves are also compared with the one derivePosition works out afresh, so an error in
 * either way shows up as a difference. The key tables are shared by all tests here, so the rebuild
 * has to leave them as it found them. The last tests look at material, piece counts and list order
 * in newly set up positions.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "tests/board/boardTestSupport.h"

namespace {

struct KeyCase {
    const char* name;
    // A pointer rather than a copy: the key is read when the test runs, not when this table is
    // built during static initialization.
    const HashKey* key;
    uint32_t high;
    uint32_t low;
};

const KeyCase keyCases[] = {
    {"BlackPawnOnA1", &pieceKeys[pieceKeyRow(PAWN, BLACK)][A1], 0x695172EC, 0x643ADB71},
    {"WhitePawnOnA1", &pieceKeys[pieceKeyRow(PAWN, WHITE)][A1], 0xFD1B42DF, 0xCC73E982},
    {"WhiteKingOnH8", &pieceKeys[pieceKeyRow(KING, WHITE)][H8], 0x9B7053C7, 0xB013C4CA},
    {"WhiteToMove", &whiteToMoveKey, 0x3F13CD00, 0x5D3C18C3},
    {"BlackToMove", &blackToMoveKey, 0xE0669523, 0xD0F67336},
    {"NoCastling", &castleKeys[0], 0x133F7FC0, 0xFD134C03},
    {"AllCastling", &castleKeys[ALL_CASTLE_RIGHTS], 0x5084D19D, 0xB28E0DCA},
    {"NoEnPassant", &epKeys[0], 0x5453833E, 0xA51A489D},
    {"LastPhase", &phaseKeys[3], 0xA2409243, 0x0DE1F3DD},
};

class KeyTable : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, DrawnBitForBit) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(c.key->high, c.high);
    EXPECT_EQ(c.key->low, c.low);
}

INSTANTIATE_TEST_SUITE_P(HashKeys, KeyTable, testing::ValuesIn(keyCases), caseName<KeyCase>);

struct PositionKeyCase {
    const char* name;
    const char* moves;
    uint32_t high;
    uint32_t low;
    int epSquare;
};

// An epSquare of 0 means none. After e2e4 no black pawn stands on d4 or f4, so none is set; f7f5
// lands beside the white pawn on e5, so f6 is.
const PositionKeyCase positionKeyCases[] = {
    {"InitialPosition", "", 0x6EE91652, 0x33B45050, 0},
    {"AfterE4", "e2e4", 0x6F675FB1, 0xD0271919, 0},
    {"AfterF5WithEnPassant", "e2e4 d7d5 e4e5 f7f5", 0x16E2AA9D, 0x0EED7656, F6},
};

class PositionKey : public testing::TestWithParam<PositionKeyCase> {};

TEST_P(PositionKey, MadeAndDerivedKeysMatchTable) {
    const PositionKeyCase& c = GetParam();
    Position position = positionFrom(START_FIELDS);
    playMoves(position, c.moves);
    EXPECT_EQ(position.key.high, c.high);
    EXPECT_EQ(position.key.low, c.low);
    EXPECT_EQ(position.epSquare, c.epSquare);
    // Deriving on a copy leaves the key made by the moves untouched for the comparison.
    Position copy = position;
    EXPECT_TRUE(derivePosition(copy) == position.key);
}

INSTANTIATE_TEST_SUITE_P(HashKeys, PositionKey, testing::ValuesIn(positionKeyCases),
                         caseName<PositionKeyCase>);

TEST(HashKeys, RebuildGivesIdenticalTables) {
    // Thirteen rows: row 0 for the empty square, then six kinds of piece in two colours.
    static HashKey before[13][64];
    std::memcpy(before, pieceKeys, sizeof before);
    HashKey epBefore = epKeys[H8];
    int32_t otherSeed = 12345;  // draws in between must not disturb the rebuild
    randomUniform(otherSeed);
    initHashKeys();
    EXPECT_EQ(std::memcmp(before, pieceKeys, sizeof before), 0);
    EXPECT_TRUE(epKeys[H8] == epBefore);
}

TEST(HashKeys, EmptySquaresContributeNothing) {
    for (int square = 0; square < 64; ++square) {
        EXPECT_EQ(pieceKeys[0][square].low, 0u);
        EXPECT_EQ(pieceKeys[0][square].high, 0u);
    }
}

TEST(HashKeys, EnPassantAndCastlingChangeTheKey) {
    Position plain = positionFrom("4k3/8/8/3pP3/8/8/8/R3K3 w - -");
    Position withEp = positionFrom("4k3/8/8/3pP3/8/8/8/R3K3 w - d6");
    Position withRight = positionFrom("4k3/8/8/3pP3/8/8/8/R3K3 w Q -");
    EXPECT_EQ(withEp.epSquare, squareAt("d6"));
    EXPECT_EQ(withRight.castleRights, WHITE_QUEEN_SIDE);
    EXPECT_FALSE(plain.key == withEp.key);
    EXPECT_FALSE(plain.key == withRight.key);
}

TEST(HashKeys, UniformDrawsStayInsideTheOpenInterval) {
    int32_t seed = -1;
    for (int i = 0; i < 10000; ++i) {
        double value = randomUniform(seed);
        ASSERT_GT(value, 0.0);
        // The bound itself is allowed, and it still keeps every draw below 1.
        ASSERT_LE(value, 0.99999988);
    }
}

TEST(DerivePosition, MaterialFollowsTheSideToMove) {
    Position white = positionFrom("4k3/8/8/8/8/8/8/RN2K3 w - -");
    Position black = positionFrom("4k3/8/8/8/8/8/8/RN2K3 b - -");
    // Rook and knight together are worth 1600. The sign follows the side to move, so the same
    // board gives -1600 with black to move.
    EXPECT_EQ(white.material, 1600);
    EXPECT_EQ(black.material, -1600);
    // The king counts as a piece: rook, knight and king make 3.
    EXPECT_EQ(white.pieceCount[WHITE], 3);
    EXPECT_EQ(white.pieceCount[BLACK], 1);
}

TEST(DerivePosition, ListsComeInAscendingSquareOrder) {
    Position position = positionFrom(START_FIELDS);
    const PieceList& pawns = position.pieceList[WHITE][PAWN];
    ASSERT_EQ(pawns.count, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pawns.squares[i], A2 + i);
    EXPECT_EQ(position.pieceList[BLACK][KNIGHT].squares[0], squareAt("b8"));
    EXPECT_EQ(position.pieceList[BLACK][KNIGHT].squares[1], squareAt("g8"));
    EXPECT_EQ(position.material, 0);
}

}  // namespace
