#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "search/moveOrdering.h"
#include "tests/board/boardTestSupport.h"

namespace {

// A list whose move i is i + 1, scored as given.
MoveList listOf(const std::vector<int>& scores) {
    MoveList list;
    list.count = int(scores.size());
    for (int i = 0; i < list.count; ++i) list.entries[i] = {Move(i + 1), scores[i]};
    return list;
}

// The moves in the order pickNextMove takes them, picking every entry in turn.
std::vector<Move> pickedOrder(MoveList list) {
    std::vector<Move> order;
    for (int next = 0; next < list.count; ++next) order.push_back(pickNextMove(list, next));
    return order;
}

struct PickCase {
    const char* name;
    std::vector<int> scores;
    std::vector<Move> order;
};

// The swaps decide the order among equal scores: a move swapped to the back loses its turn to
// the equal ones it passed.
const PickCase pickCases[] = {
    {"One", {7}, {1}},
    {"Descending", {9, 5, 1}, {1, 2, 3}},
    {"Ascending", {1, 5, 9}, {3, 2, 1}},
    {"TiesKeepTheirPlaceWithoutSwaps", {4, 4, 4, 4}, {1, 2, 3, 4}},
    {"SwapSendsTheFrontTieBack", {3, 3, 5}, {3, 2, 1}},
    {"TieFoundFirstAmongEquals", {3, 5, 3}, {2, 1, 3}},
    {"NegativeScores", {-5, -1, -3, -1}, {2, 4, 3, 1}},
    // Lengths around the scan's unrolling, best entry last
    {"FiveBestLast", {0, 1, 2, 3, 4}, {5, 4, 3, 2, 1}},
    {"SixBestLast", {0, 0, 0, 0, 0, 1}, {6, 2, 3, 4, 5, 1}},
    {"NineBestLast", {2, 2, 2, 2, 2, 2, 2, 2, 3}, {9, 2, 3, 4, 5, 6, 7, 8, 1}},
};

class PickNextMove : public testing::TestWithParam<PickCase> {};

TEST_P(PickNextMove, TakesTheHighestNearestTheFront) {
    const PickCase& c = GetParam();
    EXPECT_EQ(pickedOrder(listOf(c.scores)), c.order);
}

INSTANTIATE_TEST_SUITE_P(MoveOrdering, PickNextMove, testing::ValuesIn(pickCases),
                         caseName<PickCase>);

// The plain selection step: the first entry with the highest score swapped to the front.
void referencePick(MoveList& list, int next) {
    int chosen = next;
    for (int i = next + 1; i < list.count; ++i)
        if (list.entries[i].score > list.entries[chosen].score) chosen = i;
    std::swap(list.entries[next], list.entries[chosen]);
}

// Long lists with few distinct scores, so that ties are everywhere: every pick leaves the list
// exactly as the plain selection step does.
TEST(MoveOrdering, PickingMatchesThePlainSelectionOnLongListsWithTies) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> scores(1 + random() % 60);
        for (int& score : scores) score = int(random() % 5) - 2;
        MoveList list = listOf(scores);
        MoveList expected = list;
        for (int next = 0; next < list.count; ++next) {
            pickNextMove(list, next);
            referencePick(expected, next);
            for (int i = 0; i < list.count; ++i)
                ASSERT_EQ(list.entries[i].move, expected.entries[i].move)
                    << "round " << round << ", pick " << next << ", entry " << i;
        }
    }
}

}  // namespace
