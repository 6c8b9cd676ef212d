/*
 * Checks the precomputed square-pair tables in two ways: named pairs with a hand-written answer,
 * and a walk over the whole board that works out the same counts by file and rank arithmetic. The
 * named pairs go through one parameterized test, which turns square names into indices and picks
 * the table with lookUp. The tables are global and have to be filled before a test reads them; the
 * last test fills them again and expects the sampled entries to stay the same.
 */
#include <gtest/gtest.h>

#include "board/geometry.h"
#include "tests/board/boardTestSupport.h"

namespace {

enum Table { RANK_OR_FILE, DIAGONAL, LINE, KNIGHT_JUMP, KING_DISTANCE };

struct GeometryCase {
    const char* name;
    Table table;
    const char* a;
    const char* b;
    int expected;
};

const GeometryCase geometryCases[] = {
    {"LineOfSquareWithItself", LINE, "e1", "e1", 1},
    {"RankOrFileOfSquareWithItself", RANK_OR_FILE, "e1", "e1", 1},
    {"NoDiagonalWithItself", DIAGONAL, "e1", "e1", 0},
    {"NoDiagonalAcrossTheEdge", DIAGONAL, "a2", "h1", 0},
    {"LongDiagonal", DIAGONAL, "a1", "h8", 1},
    {"AntiDiagonal", DIAGONAL, "h1", "a8", 1},
    {"DiagonalIsALine", LINE, "c1", "h6", 1},
    {"RankIsALine", LINE, "a4", "h4", 1},
    {"KnightApartIsNoLine", LINE, "g1", "f3", 0},
    {"KnightJump", KNIGHT_JUMP, "g1", "f3", 1},
    {"NoKnightJumpAcrossTheEdge", KNIGHT_JUMP, "h1", "b3", 0},
    {"NoKnightJumpAcrossTheEdgeTwoFiles", KNIGHT_JUMP, "h1", "a2", 0},
    {"NoKnightJumpWithItself", KNIGHT_JUMP, "d4", "d4", 0},
    {"CornerToCorner", KING_DISTANCE, "a1", "h8", 7},
    {"KnightApartDistance", KING_DISTANCE, "e4", "f6", 2},
    {"DistanceWithItself", KING_DISTANCE, "e4", "e4", 0},
    {"FileIsNotADiagonal", DIAGONAL, "e2", "e7", 0},
};

int lookUp(Table table, int a, int b) {
    switch (table) {
        case RANK_OR_FILE:
            return sameRankOrFile[a][b];
        case DIAGONAL:
            return sameDiagonal[a][b];
        case LINE:
            return sameLine[a][b];
        case KNIGHT_JUMP:
            return knightJump[a][b];
        case KING_DISTANCE:
            return kingDistance[a][b];
    }
    // No case expects -1, so a table added to the enum without a branch above makes its cases
    // fail.
    return -1;
}

class GeometryPair : public testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryPair, MatchesTheRule) {
    const GeometryCase& c = GetParam();
    int a = squareAt(c.a);
    int b = squareAt(c.b);
    EXPECT_EQ(lookUp(c.table, a, b), c.expected);
    EXPECT_EQ(lookUp(c.table, b, a), c.expected) << "tables are symmetric";
}

INSTANTIATE_TEST_SUITE_P(Geometry, GeometryPair, testing::ValuesIn(geometryCases),
                         caseName<GeometryCase>);

// Each knight square has as many jumps as the board allows, and each diagonal line as many
// squares as the shorter walk to the edge: catches wrap-around anywhere, not just on the examples.
TEST(Geometry, CountsMatchAWalkOnTheBoard) {
    for (int a = 0; a < 64; ++a) {
        int jumps = 0;
        int diagonal = 0;
        for (int b = 0; b < 64; ++b) {
            jumps += knightJump[a][b];
            diagonal += sameDiagonal[a][b];
            // Entries are 0 or 1, so a bitwise or is enough. It also holds for a == b, where
            // rank-or-file gives 1 and diagonal gives 0.
            EXPECT_EQ(sameLine[a][b], sameRankOrFile[a][b] | sameDiagonal[a][b]);
        }
        // Squares count from a1 = 0 along the ranks: 28 gives file 4 and rank 3, which is e4.
        int file = a & 7, rank = a >> 3;
        int expectedJumps = 0;
        const int steps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                 {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
        for (const auto& step : steps) {
            int f = file + step[0], r = rank + step[1];
            // The comparison adds 1 for a jump that lands on the board. From a1 only {1, 2} and
            // {2, 1} do, so 2 are expected.
            expectedJumps += f >= 0 && f < 8 && r >= 0 && r < 8;
        }
        auto least = [](int x, int y) { return x < y ? x : y; };
        // One term for each diagonal direction, without the square itself. For d4, file and rank
        // are both 3: 4 + 3 + 3 + 3 = 13.
        int expectedDiagonal = least(7 - file, 7 - rank) + least(file, 7 - rank) +
                               least(7 - file, rank) + least(file, rank);
        EXPECT_EQ(jumps, expectedJumps) << "square " << a;
        EXPECT_EQ(diagonal, expectedDiagonal) << "square " << a;
    }
}

TEST(Geometry, RebuildGivesTheSameTables) {
    int before = sameDiagonal[squareAt("c1")][squareAt("h6")];
    initGeometry();
    EXPECT_EQ(sameDiagonal[squareAt("c1")][squareAt("h6")], before);
    EXPECT_EQ(kingDistance[squareAt("a1")][squareAt("h8")], 7);
}

}  // namespace
