#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/hashTables.h"
#include "search/shownLines.h"
#include "tests/board/boardTestSupport.h"
#include "tests/support/caseTables.h"

namespace {

// The first line is filled out from the table, which a test binary allocates itself
void needTable() {
    if (transpositionTable == nullptr) {
        ASSERT_EQ(allocateHashTables(), 1);
    }
}

// A line shown before the score is looked at: its number, score and bound as the search found
// them.
struct ShownBefore {
    int number;
    int score;
    int bound;
};

struct ShownScoreCase {
    const char* name;
    std::vector<ShownBefore> before;
    int score;  // the score to show, as the search found it
    int bound;
    ShownScore expected;
};

constexpr int MATE_IN_3 = MATE_SCORE - 5;
constexpr int MATED_IN_2 = -(MATE_SCORE - 4);

// A mate too long for the table's 16-bit scores comes back as a bound at their limit: shown as
// the mate shown on that side, else as the last exact score of a first line, never as the limit.
const ShownScoreCase shownScoreCases[] = {
    {"ExactScoreAsItIs", {}, 57, 0, {57, 0}},
    {"BoundAsItIs", {}, -20, -1, {-20, -1}},
    {"LimitWithNothingShownIsABoundAtZero", {}, MAX_STORED_VALUE, 0, {0, 1}},
    {"LimitBelowWithNothingShown", {}, -MAX_STORED_VALUE - 7, 0, {0, -1}},
    {"LimitAsTheMateShown",
     {{1, 40, 0}, {2, MATE_IN_3, 0}},
     MAX_STORED_VALUE + 3,
     0,
     {MATE_IN_3, 1}},
    {"LimitAsTheLastExactFirstLine",
     {{1, 40, 0}, {2, 90, 0}, {1, 65, 1}},
     MAX_STORED_VALUE,
     0,
     {40, 1}},
    {"MateOfTheOtherSideIsNotTaken",
     {{1, 12, 0}, {1, MATED_IN_2, 0}},
     MAX_STORED_VALUE,
     0,
     {12, 1}},
    {"MateBoundIsNotTaken", {{1, 30, 0}, {1, MATE_IN_3, 1}}, MAX_STORED_VALUE, 0, {30, 1}},
    {"LimitBelowAsTheMatedScoreShown",
     {{1, MATED_IN_2, 0}},
     -MAX_STORED_VALUE,
     -1,
     {MATED_IN_2, -1}},
};

class ShownScoreTable : public testing::TestWithParam<ShownScoreCase> {};

TEST_P(ShownScoreTable, MapsTheTablesLimit) {
    const ShownScoreCase& c = GetParam();
    needTable();
    const Position root = positionFrom(START_FIELDS);
    const Move line[PV_LENGTH] = {generatedMove(root, "e2e4")};
    ShownLines shown;
    for (const ShownBefore& b : c.before) shown.note(root, 3, b.number, b.score, b.bound, line);
    const ShownScore got = shown.shownScore(c.score, c.bound);
    EXPECT_EQ(got.score, c.expected.score);
    EXPECT_EQ(got.bound, c.expected.bound);
    EXPECT_EQ(shown.count, int(c.before.size()));
}

INSTANTIATE_TEST_SUITE_P(ShownLines, ShownScoreTable, testing::ValuesIn(shownScoreCases),
                         caseName<ShownScoreCase>);

// Only a first line is kept as shown, legal moves only, and its bound (also one at the table's
// limit) is remembered: a bound must not be the last word on the move.
TEST(ShownLines, FirstLineAsShownAndWhetherItWasABound) {
    needTable();
    const Position root = positionFrom(START_FIELDS);
    Position after = root;
    const Move e4 = generatedMove(root, "e2e4");
    playMoves(after, "e2e4");
    const Move e5 = generatedMove(after, "e7e5");
    const Move d4 = generatedMove(root, "d2d4");
    ShownLines shown;
    const Move first[PV_LENGTH] = {e4, e5};
    shown.note(root, 2, 1, 25, 0, first);
    EXPECT_EQ(shown.first[0], e4);
    EXPECT_EQ(shown.first[1], e5);
    EXPECT_EQ(shown.firstBound, 0);
    const Move second[PV_LENGTH] = {d4};
    shown.note(root, 2, 2, 10, 0, second);
    EXPECT_EQ(shown.first[0], e4);  // a second line leaves the first as it was
    shown.note(root, 3, 1, 40, 1, second);
    EXPECT_EQ(shown.first[0], d4);
    EXPECT_EQ(shown.firstBound, 1);
    shown.note(root, 3, 1, MAX_STORED_VALUE, 0, first);
    EXPECT_EQ(shown.firstBound, 1);
    // A move the position does not allow ends the line there
    const Move foreign[PV_LENGTH] = {e4, e4};
    shown.note(root, 4, 1, 30, 0, foreign);
    EXPECT_EQ(shown.first[0], e4);
    EXPECT_NE(shown.first[1], e4);
    EXPECT_EQ(shown.firstBound, 0);
    EXPECT_EQ(shown.count, 5);
}

}  // namespace
