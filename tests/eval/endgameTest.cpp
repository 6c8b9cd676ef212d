/*
 * Checks the endgame rules through evaluateTerms: evalPosition sets up the board, the phase and an
 * empty pawn cache, and the filled EvalTerms tell whether a rule decided the score. Configurations
 * that no rule covers must leave endgameApplies at 0. The distance measure roughDistance is tested
 * by itself and needs no evaluation state.
 */
#include <gtest/gtest.h>

#include "eval/endgame.h"
#include "eval/evaluate.h"
#include "tests/eval/evalTestSupport.h"

namespace {

// The score of positions an endgame rule decides (side to move's view); applies 0 for
// configurations that go on to the ordinary terms.
struct EndgameCase {
    const char* name;
    const char* fields;
    // NATURAL_PHASE derives the phase from the position; another value forces that phase's tables,
    // as the last case does to keep the rule from applying.
    int phase;
    int applies;
    int score;
};
// S includes 15 for the side to move: on the same board it is 1815 with white to move and 1785
// with black. Taken 4 times, this puts the two queen scores, 7430 and 7310, 120 apart.
const EndgameCase endgameCases[] = {
    // S = 1815: 4 x 1815 + 800 - 30 x (7 + 2 x 7)
    {"QueenAgainstKing", "4k3/8/8/8/8/8/8/3QK3 w - -", NATURAL_PHASE, 1, 7430},
    {"QueenAgainstKingBlackToMove", "4k3/8/8/8/8/8/8/3QK3 b - -", NATURAL_PHASE, 1, -7310},
    // S = -1015 for white: -4060 - 800 + 30 x (7 + 2 x 2)
    {"BlackRookAgainstKing", "4r3/8/8/8/8/4k3/8/4K3 b - -", NATURAL_PHASE, 1, 4530},
    // 4 x 1255 + 5 - 20 x (21 + 5 + 3) - 2
    {"TwoBishopsAgainstKing", "4k3/8/8/4B3/8/4B3/8/4K3 w - -", NATURAL_PHASE, 1, 4443},
    // Light bishop: the a8 quadrant +300, the a1 quadrant -300, on top of the dark-corner table
    {"BishopKnightLightBishopA8Quadrant", "8/1k6/8/4N3/4K3/3B4/8/8 w - -", NATURAL_PHASE, 1, 4959},
    {"BishopKnightLightBishopA1Quadrant", "8/8/8/4N3/4K3/3B4/1k6/8 w - -", NATURAL_PHASE, 1, 4439},
    {"KnightAloneDraw", "4k3/8/8/8/8/8/8/4KN2 w - -", NATURAL_PHASE, 1, 0},
    {"BareKingsDraw", "4k3/8/8/8/8/8/8/4K3 w - -", NATURAL_PHASE, 1, 0},
    {"BishopAgainstKnightDraw", "4kn2/8/8/8/8/8/8/4KB2 w - -", NATURAL_PHASE, 1, 0},
    {"TwoKnightsDraw", "4k3/8/8/8/8/8/8/3NKN2 w - -", NATURAL_PHASE, 1, 0},
    {"TwoBishopsAgainstBishopDraw", "4kb2/8/8/8/8/8/8/2B1KB2 w - -", NATURAL_PHASE, 1, 0},
    // The side with the pawn stands better: 435 - 650
    {"BishopAgainstPawn", "4k3/p7/8/8/8/8/8/4KB2 w - -", NATURAL_PHASE, 1, -215},
    {"PawnAgainstKnight", "4k3/8/8/8/8/8/4P3/4K1n1 w - -", NATURAL_PHASE, 1, 265},
    {"TwoRooksNotCovered", "4k3/8/8/8/8/8/8/R3K2R w KQ -", NATURAL_PHASE, 0, 0},
    {"QueenWithPawnNotCovered", "4k3/p7/8/8/8/8/8/3QK3 w - -", NATURAL_PHASE, 0, 0},
    {"RookAgainstMinorNotCovered", "4k3/8/8/8/8/8/8/3RK1n1 w - -", NATURAL_PHASE, 0, 0},
    {"OnlyInTheEndgamePhase", "4k3/8/8/8/8/8/8/3QK3 w - -", 2, 0, 0},
};
class EndgameRule : public EvalTest, public testing::WithParamInterface<EndgameCase> {};
TEST_P(EndgameRule, DecidesTheScore) {
    const EndgameCase& c = GetParam();
    Position position = evalPosition(c.fields, c.phase);
    EvalTerms terms;
    int score = evaluateTerms(position, terms);
    EXPECT_EQ(terms.endgameApplies, c.applies);
    // Without a rule the score is the sum of the ordinary terms, which the 0 in the table does not
    // predict.
    if (c.applies) {
        EXPECT_EQ(score, c.score);
    }
}
INSTANTIATE_TEST_SUITE_P(Endgame, EndgameRule, testing::ValuesIn(endgameCases),
                         caseName<EndgameCase>);

struct DistanceCase {
    const char* name;
    const char* a;
    const char* b;
    int distance;
};
// With squares counted from a1 = 0 to h8 = 63, a3 and b1 are 16 and 1: 15 / 8 = 1 and one file
// apart give 1, though a king needs two moves. For e7 and h1 it is 45 / 8 = 5.
const DistanceCase distanceCases[] = {
    {"ShorterThanKingDistance", "a3", "b1", 1},
    {"SameAsKingDistance", "a2", "b1", 1},
    {"FilesAcrossTheEdge", "h1", "a2", 7},
    {"CornerToCorner", "a1", "h8", 7},
    {"UpwardsToTheRight", "e2", "h8", 6},
    {"DownwardsToTheRight", "e7", "h1", 5},
    {"SameSquare", "e4", "e4", 0},
};
class RoughDistance : public testing::TestWithParam<DistanceCase> {};
TEST_P(RoughDistance, LargerOfFilesAndSquaresOverEight) {
    const DistanceCase& c = GetParam();
    EXPECT_EQ(roughDistance(squareAt(c.a), squareAt(c.b)), c.distance);
    // Swapping the squares reverses the sign of both differences, which must not change the
    // result.
    EXPECT_EQ(roughDistance(squareAt(c.b), squareAt(c.a)), c.distance);
}
INSTANTIATE_TEST_SUITE_P(Endgame, RoughDistance, testing::ValuesIn(distanceCases),
                         caseName<DistanceCase>);

}  // namespace
