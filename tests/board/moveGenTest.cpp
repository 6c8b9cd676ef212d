/*
 * Checks what the generator lists and in which order, including moves that are not legal in the
 * end. Lists are turned into text or searched by coordinate text, so a failure shows readable
 * moves instead of packed values. Some found moves are then played with makeMove to see that their
 * flags lead to the right board.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "tests/board/boardTestSupport.h"

namespace {

std::string listText(const MoveList& list) {
    std::string text;
    for (int i = 0; i < list.count; ++i) {
        if (i > 0) text += ' ';
        // Order and score both go into the text, as in "a2a3:0 a2a4:0", so a change in either
        // fails the comparison.
        text += coordinateText(list.entries[i].move) + ":" + std::to_string(list.entries[i].score);
    }
    return text;
}

// Gives null when the move is not listed. The pointer leads into the list itself and is good only
// as long as that list lives unchanged.
const ScoredMove* find(const MoveList& list, const std::string& text) {
    for (int i = 0; i < list.count; ++i)
        if (coordinateText(list.entries[i].move) == text) return &list.entries[i];
    return nullptr;
}

TEST(GenerateMoves, InitialPositionInOrder) {
    MoveList list;
    generateMoves(positionFrom(START_FIELDS), list);
    EXPECT_EQ(listText(list),
              "a2a3:0 a2a4:0 b2b3:0 b2b4:0 c2c3:0 c2c4:0 d2d3:0 d2d4:0 e2e3:0 e2e4:0 f2f3:0 "
              "f2f4:0 g2g3:0 g2g4:0 h2h3:0 h2h4:0 b1c3:0 b1a3:0 g1h3:0 g1f3:0 e1g1:0 e1c1:0");
    EXPECT_EQ(moveFlags(list.entries[1].move), MOVE_PAWN | MOVE_DOUBLE_STEP);
    // Sixteen pawn moves and four knight moves come first, so castling starts at index 20. It is
    // listed although bishop and knight still stand in the way.
    EXPECT_EQ(moveFlags(list.entries[20].move), MOVE_CASTLE);
}

TEST(GenerateMoves, EnPassantOnlyOntoTheSquare) {
    Position position = positionFrom("4k3/8/8/2pPp3/8/8/8/4K3 w - e6");
    MoveList list;
    generateMoves(position, list);
    const ScoredMove* enPassant = find(list, "d5e6");
    ASSERT_NE(enPassant, nullptr);
    EXPECT_EQ(moveFlags(enPassant->move), MOVE_PAWN | MOVE_CAPTURE | MOVE_EN_PASSANT);
    // The pawn on c5 is just as near to d5, but only e6 was given as the en-passant square.
    EXPECT_EQ(find(list, "d5c6"), nullptr);
    Position played = position;
    ASSERT_EQ(makeMove(played, enPassant->move), 1);
    EXPECT_EQ(played.squares[squareAt("e5")].piece, EMPTY);
    EXPECT_EQ(played.material, 0) << "a pawn each side; black to move";
}

// The most crowded hand-made boards a search for them found stay near 220 entries. This one has
// 213 pseudo-legal moves by an independent count, less the 11 queen promotions withheld because
// white already has nine queens.
TEST(GenerateMoves, CrowdedBoardStaysInsideTheList) {
    Position position =
        positionFrom("1r1r1r1r/P1P1P1P1/BkBNQQQ1/N1R4R/1B4Q1/R3Q3/1Q5Q/1K1QNQ2 w - -");
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(list.count, 213 - 11);
    EXPECT_LE(list.count, MAX_MOVES);
}

TEST(GenerateMoves, NoTenthQueenFromPromotion) {
    Position position = positionFrom("8/6P1/8/7k/8/QQQ5/QQQ5/QQQ1K3 w - -");
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "g7g8q"), nullptr);
    ASSERT_NE(find(list, "g7g8r"), nullptr);
    ASSERT_NE(find(list, "g7g8n"), nullptr);
    Position played = position;
    EXPECT_EQ(makeMove(played, find(list, "g7g8r")->move), 1);
    EXPECT_EQ(played.pieceList[WHITE][ROOK].count, 1);
    // The rook joins its own list and the queens stay at nine.
    EXPECT_EQ(played.pieceList[WHITE][QUEEN].count, 9);
}

}  // namespace
