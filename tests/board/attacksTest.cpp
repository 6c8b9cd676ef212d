/*
 * Checks the board's attack queries against a table of small positions, each asking whether one
 * colour attacks one square. A single parameterised test runs once per row: it builds the position
 * and the square from text, calls the query the row selects and compares the answer. Many rows
 * come in pairs that differ in one detail, such as the target square or a blocker, so a failure
 * points at one rule.
 */
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "tests/board/boardTestSupport.h"

namespace {

// Chooses the query under test. DIAGONAL and STRAIGHT cover pawns and kings as well as sliders, so
// a pawn's capture squares are asked with DIAGONAL.
enum Test { DIAGONAL, STRAIGHT, KNIGHTS, ANY };

struct AttackCase {
    const char* name;
    const char* fields;
    Test test;
    const char* square;
    // The attacking side, not the owner of the square: a white rook on a4 gives 0 for h4 when
    // BLACK is asked.
    int colour;
    int expected;
};

// The edge rows catch offsets that wrap round the board: with e4 as 28, h1 is 7, and a knight's
// step of 10 lands on 17, which is b3.
const AttackCase attackCases[] = {
    {"WhitePawnAttacksForwardLeft", "4k3/8/8/8/8/4P3/8/4K3 w - -", DIAGONAL, "d4", WHITE, 1},
    {"WhitePawnAttacksForwardRight", "4k3/8/8/8/8/4P3/8/4K3 w - -", DIAGONAL, "f4", WHITE, 1},
    {"WhitePawnNotBackwards", "4k3/8/8/8/8/4P3/8/7K w - -", DIAGONAL, "d2", WHITE, 0},
    {"WhitePawnNotBackwardsRight", "4k3/8/8/8/8/4P3/8/K7 w - -", DIAGONAL, "f2", WHITE, 0},
    {"BlackPawnAttacksDownwards", "4k3/8/8/8/4p3/8/8/K7 w - -", DIAGONAL, "d3", BLACK, 1},
    {"BlackPawnNotUpwards", "k7/8/8/8/4p3/8/8/K7 w - -", DIAGONAL, "f5", BLACK, 0},
    {"PawnNotStraightAhead", "k7/8/8/8/8/4P3/8/K7 w - -", STRAIGHT, "e4", WHITE, 0},
    {"BishopBlockedByEnemy", "k7/8/8/8/8/2p5/8/B6K w - -", DIAGONAL, "d4", WHITE, 0},
    {"BishopBlockedByOwnPawn", "k7/8/8/8/8/2P5/8/B6K w - -", DIAGONAL, "e5", WHITE, 0},
    {"OwnPawnInFrontAttacks", "k7/8/8/8/8/2P5/8/B6K w - -", DIAGONAL, "d4", WHITE, 1},
    {"BishopAtDistance", "k7/8/8/8/8/8/8/B6K w - -", DIAGONAL, "g7", WHITE, 1},
    {"KingAdjacentDiagonal", "k7/8/8/8/8/8/6K1/8 w - -", DIAGONAL, "f3", WHITE, 1},
    {"KingTwoAwayDiagonal", "k7/8/8/8/8/8/6K1/8 w - -", DIAGONAL, "e4", WHITE, 0},
    {"KingTwoAwayStraight", "k7/8/8/8/8/8/6K1/8 w - -", STRAIGHT, "g4", WHITE, 0},
    {"KingAdjacentStraight", "k7/8/8/8/8/8/6K1/8 w - -", STRAIGHT, "g3", WHITE, 1},
    {"QueenOnRank", "7k/8/8/8/Q7/8/8/7K w - -", STRAIGHT, "h4", WHITE, 1},
    {"QueenBehindOwnPiece", "7k/8/8/8/Q1N5/8/8/7K w - -", STRAIGHT, "h4", WHITE, 0},
    {"QueenOnDiagonal", "7k/8/8/8/Q7/8/8/7K w - -", DIAGONAL, "d7", WHITE, 1},
    {"RookNotDiagonal", "7k/8/8/8/R7/8/8/7K w - -", DIAGONAL, "b5", WHITE, 0},
    {"RookWrongColour", "7k/8/8/8/R7/8/8/7K w - -", STRAIGHT, "h4", BLACK, 0},
    {"KnightFromTheCorner", "k7/8/8/8/8/8/8/6KN w - -", KNIGHTS, "g3", WHITE, 1},
    {"KnightNotAcrossTheEdge", "k7/8/8/8/8/8/8/6KN w - -", KNIGHTS, "b3", WHITE, 0},
    {"KnightNotAcrossTheEdgeA2", "k7/8/8/8/8/8/8/6KN w - -", KNIGHTS, "a2", WHITE, 0},
    {"AnyFindsTheKnight", "k7/8/8/8/8/8/8/6KN w - -", ANY, "f2", WHITE, 1},
    {"AnyFindsNothing", "k7/8/8/8/8/8/8/6KN w - -", ANY, "d5", WHITE, 0},
    {"OccupiedTargetIsNotLookedAt", "k7/8/8/8/r3R3/8/8/7K w - -", STRAIGHT, "a4", WHITE, 1},
};

class Attack : public testing::TestWithParam<AttackCase> {};

TEST_P(Attack, AnswersForTheColour) {
    const AttackCase& c = GetParam();
    Position position = positionFrom(c.fields);
    int square = squareAt(c.square);
    // Matches no row's expected 0 or 1, so a Test value without a case below fails.
    int answer = -1;
    switch (c.test) {
        case DIAGONAL:
            answer = diagonalAttacks(square, position, c.colour);
            break;
        case STRAIGHT:
            answer = straightAttacks(square, position, c.colour);
            break;
        case KNIGHTS:
            answer = knightAttacks(square, position, c.colour);
            break;
        case ANY:
            answer = isSquareAttacked(square, position, c.colour);
            break;
    }
    // Compares exactly, so a query must return 1 for an attack, not just any nonzero value.
    EXPECT_EQ(answer, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Attacks, Attack, testing::ValuesIn(attackCases), caseName<AttackCase>);

}  // namespace
