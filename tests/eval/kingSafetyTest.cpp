#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "eval/kingSafety.h"
#include "eval/pawns.h"
#include "tests/eval/evalTestSupport.h"

namespace {

struct KingSafetyCase {
    const char* name;
    const char* fields;
    int phase;
    int whiteCastled;
    int amount;
};
const KingSafetyCase kingSafetyCases[] = {
    // Both uncastled (-10 + 10), all rights kept, no weak wing
    {"InitialPosition", START_FIELDS, 0, 0, 0},
    {"EndgameOnlySquareValues", "8/8/4k3/8/4K3/8/8/8 w - -", 3, 0, 10},
    {"RightsLostOpening", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq -", 0, 0, -20},
    {"RightsLostMiddlegame", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq -", 1, 0, 0},
    // Castled on g1, king wing 26 (f2 h2 h3 holes, backward g2): four lines from the queen on h3
    // into f1 h1 g2 h2, -120; black uncastled on a8 pays 10 and its holes, 60
    {"QueenCloseToWeakWing", "k7/8/8/8/8/5P1q/6P1/6K1 w - -", 1, 1, -76},
    {"QueenThreeSquaresAway", "k7/8/8/8/7q/5P2/6P1/6K1 w - -", 1, 1, 44},
    // King wing exactly 25 (f holes 15, e-pawns 10 marks): level 1, no lines counted
    {"WingValue25NoLines", "k7/8/8/4p3/4P3/4P2q/4P1PP/6K1 w - -", 1, 1, 48},
    // Castled short: the weak a2 pawn is not paid; uncastled it is, with the 10
    {"CastledPaysOwnWingOnly", "4k3/8/8/8/8/8/P4PPP/6K1 w - -", 1, 1, 9},
    {"UncastledPaysBothWings", "4k3/8/8/8/8/8/P4PPP/6K1 w - -", 1, 0, -3},
};
class KingSafety : public EvalTest, public testing::WithParamInterface<KingSafetyCase> {};
TEST_P(KingSafety, WhiteView) {
    const KingSafetyCase& c = GetParam();
    Position position = evalPosition(c.fields, c.phase);
    position.hasCastled[WHITE] = c.whiteCastled;
    PawnEntry entry;
    evaluatePawns(position, entry);
    EXPECT_EQ(kingSafety(position, entry), c.amount);
}
INSTANTIATE_TEST_SUITE_P(KingSafety, KingSafety, testing::ValuesIn(kingSafetyCases),
                         caseName<KingSafetyCase>);

// Lines along which pieces of one colour bear on a square, looking through the other colour
struct LinesCase {
    const char* name;
    const char* fields;
    const char* square;
    int colour;
    int lines;
};
const LinesCase linesCases[] = {
    {"QueenAndBishopThroughPawn", "k7/1b6/8/8/8/5P1q/8/6K1 w - -", "g2", BLACK, 2},
    {"KnightCutsTheBishop", "k7/1b6/8/3n4/8/5P1q/8/6K1 w - -", "g2", BLACK, 1},
    {"RookThroughDefenders", "k5r1/6P1/6N1/6B1/6P1/6N1/8/6K1 w - -", "g2", BLACK, 1},
    {"KnightBlocksTheRook", "k5r1/6P1/6N1/6n1/6P1/6N1/8/6K1 w - -", "g2", BLACK, 0},
    {"WhitePawnTowardsD5", "4k3/8/8/8/4P3/8/8/K7 w - -", "d5", WHITE, 1},
    {"WhitePawnTowardsF5", "4k3/8/8/8/4P3/8/8/K7 w - -", "f5", WHITE, 1},
    {"WhitePawnWrongSideD3", "4k3/8/8/8/4P3/8/8/K7 w - -", "d3", WHITE, 0},
    {"WhitePawnWrongSideF3", "4k3/8/8/8/4P3/8/8/K7 w - -", "f3", WHITE, 0},
    {"BlackPawnTowardsD4", "4k3/8/8/4p3/8/8/8/K7 w - -", "d4", BLACK, 1},
    {"BlackPawnWrongSideD6", "4k3/8/8/4p3/8/8/8/K7 w - -", "d6", BLACK, 0},
    {"KingNextToSquare", "4k3/8/8/8/4P3/8/8/K7 w - -", "b2", WHITE, 1},
    {"KingOnRankNextToSquare", "4k3/8/8/8/4P3/8/8/K7 w - -", "b1", WHITE, 1},
    {"KingTwoAwayNothing", "4k3/8/8/8/4P3/8/8/K7 w - -", "c3", WHITE, 0},
    // Queen on both a rank and a diagonal of c3, rook on its file
    {"QueenTwiceRookOnce", "2r1k3/8/8/8/8/q7/8/K3q3 w - -", "c3", BLACK, 3},
};
class AttackLines : public EvalTest, public testing::WithParamInterface<LinesCase> {};
TEST_P(AttackLines, Count) {
    const LinesCase& c = GetParam();
    Position position = evalPosition(c.fields, 1);
    EXPECT_EQ(countAttackLines(squareAt(c.square), position, c.colour), c.lines);
}
INSTANTIATE_TEST_SUITE_P(KingSafety, AttackLines, testing::ValuesIn(linesCases),
                         caseName<LinesCase>);

}  // namespace
