/*
 * Checks the development, trapped-piece and piece-placement scores of the evaluation against
 * tables of positions with fixed amounts, positive when they favour White. A row also carries the
 * phase or the playing style, since the same placement can score differently under each.
 * Development cases call their term directly on a phase 0 position, while piece cases first fill a
 * pawn entry, because files and outposts come from it. Two single tests cover the phases in which
 * evaluateTerms counts development and the number squareColour gives each colour.
 */
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "tests/eval/evalTestSupport.h"

namespace {

// Development and trapped pieces (phases 0 and 1), white's view
struct DevelopmentCase {
    const char* name;
    const char* fields;
    // The same placement can change its amount with the style: a king on g1 with its rook on h1
    // costs White 80 under style 1 and nothing under style 2.
    int style;
    // The position fields cannot tell whether a king has already castled, so the row states it,
    // for White alone.
    int whiteCastled;
    int amount;
};
// Mirrored rows need not have opposite amounts: the bishop caught on a7 costs White 689, the one
// on a2 costs Black 551. The rook penalty adds up, so rooks on a1 and b1 beside a king on c1 give
// 2 x -80 = -160.
const DevelopmentCase developmentCases[] = {
    {"QueenOutKnightHome", "4k3/8/8/8/7Q/8/8/4K1N1 w - -", 1, 0, -40},
    {"QueenGoneKnightHome", "4k3/8/8/8/8/8/8/4K1N1 w - -", 1, 0, -40},
    {"QueenHomeNothing", "4k3/8/8/8/8/8/8/3QK1N1 w - -", 1, 0, 0},
    {"QueenOutNoMinorHome", "4k3/8/8/8/7Q/8/8/4K3 w - -", 1, 0, 0},
    {"BlackQueenOutBishopHome", "2b1k3/8/8/8/8/8/8/3QK3 w - -", 2, 0, 40},
    {"KingG1RookH1Style1", "4k3/8/8/8/8/8/8/6KR w - -", 1, 0, -80},
    {"KingG1RookH1Style2", "4k3/8/8/8/8/8/8/6KR w - -", 2, 0, 0},
    {"KingG1RookH1Castled", "4k3/8/8/8/8/8/8/6KR w - -", 1, 1, 0},
    {"KingC1RooksA1B1", "4k3/8/8/8/8/8/8/RRK5 w - -", 1, 0, -160},
    {"KingB1RookA2", "4k3/8/8/8/8/8/R7/1K6 w - -", 1, 0, -80},
    {"BlackKingF8RookG8", "5kr1/8/8/8/8/8/8/4K3 w - -", 1, 0, 80},
    {"BishopBlocksD2", "4k3/8/8/8/8/3B4/3P4/4K3 w - -", 1, 0, -36},
    {"BishopBlocksD2Style2", "4k3/8/8/8/8/3B4/3P4/4K3 w - -", 2, 0, 0},
    {"BlackBishopBlocksE7", "4k3/4p3/4b3/8/8/8/8/4K3 w - -", 1, 0, 36},
    {"TrappedWhiteBishopA7", "4k3/B1p5/1p6/8/8/8/8/4K3 w - -", 2, 0, -689},
    {"TrappedWhiteBishopH7", "4k3/5p1B/6p1/8/8/8/8/4K3 w - -", 2, 0, -689},
    {"TrappedBlackBishopA2", "4k3/8/8/8/8/1P6/b1P5/4K3 w - -", 2, 0, 551},
    {"TrappedWhiteKnightH7", "4k3/6pN/5p2/8/8/8/8/4K3 w - -", 2, 0, -669},
    {"TrappedBlackKnightH2", "4k3/8/8/8/8/5P2/6Pn/4K3 w - -", 2, 0, 531},
    {"TrappedBlackKnightA2", "4k3/8/8/8/8/2P5/nP6/4K3 w - -", 2, 0, 531},
    {"BishopA7FreeWithoutC7", "4k3/B7/1p6/8/8/8/8/4K3 w - -", 2, 0, 0},
};
class Development : public EvalTest, public testing::WithParamInterface<DevelopmentCase> {};
TEST_P(Development, WhiteView) {
    const DevelopmentCase& c = GetParam();
    // The style is a global outside the position, so it has to be set before the term is computed.
    playingStyle = c.style;
    Position position = evalPosition(c.fields, 0);
    position.hasCastled[WHITE] = c.whiteCastled;
    EXPECT_EQ(developmentTerms(position), c.amount);
}
INSTANTIATE_TEST_SUITE_P(Pieces, Development, testing::ValuesIn(developmentCases),
                         caseName<DevelopmentCase>);

TEST_F(EvalTest, DevelopmentTermsOnlyInOpeningAndMiddlegame) {
    EvalTerms terms;
    Position position = evalPosition("4k3/B1p5/1p6/8/8/8/8/4K3 w - -", 1);
    evaluateTerms(position, terms);
    EXPECT_EQ(terms.development, -689);
    // Position and terms are reused and only the phase changes, so the 0 below also shows that the
    // second call replaces the -689 left by the first.
    setPhaseTables(2);
    evaluateTerms(position, terms);
    EXPECT_EQ(terms.development, 0);
}

// Knights, bishops, outposts, rooks and queens, white's view
struct PieceCase {
    const char* name;
    const char* fields;
    int phase;
    int amount;
};
// A rook on e1 facing a lone e6 pawn earns 3 + 10 = 13; a pawn on d7 supports e6, the file no
// longer counts as half-open, and 3 remains.
const PieceCase pieceCases[] = {
    {"InitialPosition", START_FIELDS, 0, 0},
    // Square value 8, outpost weight 5 twice
    {"KnightOnOutpost", "4k3/8/8/3N4/2P5/8/8/4K3 w - -", 0, 18},
    // Square value 4, light square, outpost weight once
    {"BishopOnOutpost", "4k3/8/8/3B4/2P5/8/8/4K3 w - -", 0, 9},
    // No outpost for a rook, but the d-file is open
    {"RookOnOutpostSquare", "4k3/8/8/3R4/2P5/8/8/4K3 w - -", 0, 20},
    {"KnightOutpostAttackable", "4k3/8/4p3/3N4/2P5/8/8/4K3 w - -", 0, 8},
    // c1 and e3 dark (+10 each), the pair once: -5 - 5 + 5 + 20 + 40
    {"ThreeBishopsOnePair", "4k3/8/8/8/8/4B3/8/2B1KB2 w - -", 1, 55},
    {"BishopOnItsFavouredColour", "5bk1/8/8/8/8/8/8/2B1K3 w - -", 1, 10},
    // 3 + 0 square values, 20 + 10 for the first, 20 for the second
    {"DoubledRooksOpenFile", "4k3/8/8/8/3R4/8/8/3R2K1 w - -", 1, 53},
    {"BlackDoubledRooksOpenFile", "4r1k1/8/8/4r3/8/8/8/6K1 w - -", 1, -53},
    {"HalfOpenFile", "4k3/8/4p3/8/8/8/8/4RK2 w - -", 1, 13},
    {"NotHalfOpenWhenSupported", "4k3/3p4/4p3/8/8/8/8/4RK2 w - -", 1, 3},
    {"DoubledRooksHalfOpen", "4k3/8/4p3/8/8/8/4R3/4RK2 w - -", 1, 3 + 10 + 7 + 10},
    {"RookShutInByKing", "4k3/8/8/8/8/8/8/6KR w - -", 0, -22},
    {"RookShutInIgnoredInEndgame", "4k3/8/8/8/8/8/8/6KR w - -", 3, 18},
    {"BlackRookShutIn", "rk6/8/8/8/8/8/8/4K3 w - -", 1, 22},
    {"QueenSquareValues", "3qk3/8/8/8/3Q4/8/8/4K3 w - -", 0, 8},
};
class PieceTerms : public EvalTest, public testing::WithParamInterface<PieceCase> {};
TEST_P(PieceTerms, WhiteView) {
    const PieceCase& c = GetParam();
    Position position = evalPosition(c.fields, c.phase);
    PawnEntry entry;
    // Has to run before pieceTerms, which reads the entry; until then its fields are
    // uninitialised.
    evaluatePawns(position, entry);
    EXPECT_EQ(pieceTerms(position, entry), c.amount);
}
INSTANTIATE_TEST_SUITE_P(Pieces, PieceTerms, testing::ValuesIn(pieceCases), caseName<PieceCase>);

// Counting files from a = 1, c1 adds up to 3 + 1 = 4, even, so 1; h1 gives 8 + 1 = 9, odd, so 0.
TEST(SquareColour, DarkWhenFileAndRankAddUpEven) {
    EXPECT_EQ(squareColour(squareAt("a1")), 1);
    EXPECT_EQ(squareColour(squareAt("c1")), 1);
    EXPECT_EQ(squareColour(squareAt("b2")), 1);
    EXPECT_EQ(squareColour(squareAt("h8")), 1);
    EXPECT_EQ(squareColour(squareAt("b1")), 0);
    EXPECT_EQ(squareColour(squareAt("a2")), 0);
    EXPECT_EQ(squareColour(squareAt("h1")), 0);
}

}  // namespace
