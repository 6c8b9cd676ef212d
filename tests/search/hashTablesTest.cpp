#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "eval/pawns.h"
#include "search/hashTables.h"
#include "tests/board/boardTestSupport.h"

namespace {

// Entry counts chosen for a budget: the pawn cache gets between a sixth and a third, the table
// the rest, and one trade of half the cache for a doubled table when it still fits.
struct SizingCase {
    const char* name;
    int megabytes;
    uint32_t ttEntries;
    uint32_t pawnEntries;
};
const SizingCase sizingCases[] = {
    {"OneMegabyte", 1, 32768, 16384},
    {"TwoMegabytes", 2, 65536, 32768},
    {"ThreeMegabytesTrades", 3, 131072, 16384},
    {"FourMegabytes", 4, 131072, 65536},
    {"SixMegabytes", 6, 262144, 32768},
    {"EightMegabytes", 8, 262144, 131072},
    {"TwelveMegabytes", 12, 524288, 65536},
    {"SixteenMegabytes", 16, 524288, 262144},
    {"TwentyFourMegabytes", 24, 1048576, 131072},
    {"ThirtyTwoMegabytes", 32, 1048576, 524288},
    {"SixtyFourMegabytes", 64, 2097152, 1048576},
    // Beyond about 3356 megabytes the trade must not be taken: it would exceed the budget
    {"LargeBudgetNoTrade", 3400, 134217728, 33554432},
    {"LargestBudget", 4294, 134217728, 67108864},
};
class HashSizing : public testing::TestWithParam<SizingCase> {};
TEST_P(HashSizing, EntryCounts) {
    const SizingCase& c = GetParam();
    uint32_t tt = 0, pawn = 0;
    ASSERT_EQ(computeHashSizes(c.megabytes, tt, pawn), 1);
    EXPECT_EQ(tt, c.ttEntries);
    EXPECT_EQ(pawn, c.pawnEntries);
}
INSTANTIATE_TEST_SUITE_P(HashTables, HashSizing, testing::ValuesIn(sizingCases),
                         caseName<SizingCase>);

TEST(HashSizingRule, TotalNeverExceedsTheBudget) {
    for (int megabytes = 1; megabytes <= 4294; ++megabytes) {
        uint32_t tt = 0, pawn = 0;
        ASSERT_EQ(computeHashSizes(megabytes, tt, pawn), 1);
        ASSERT_LE(20ull * (uint64_t(tt) + pawn), uint64_t(megabytes) * 1000000u) << megabytes;
        ASSERT_GE(tt, 2u);
        ASSERT_GE(pawn, 2u);
        ASSERT_EQ(tt & (tt - 1), 0u) << megabytes;
        ASSERT_EQ(pawn & (pawn - 1), 0u) << megabytes;
    }
}

constexpr HashKey KEY_A = {0x11111111u, 0x22220010u};
constexpr HashKey KEY_B = {0x33333333u, 0x44440011u};  // same bucket as A (16 and 17)
constexpr int BUCKET = 16;
const Move MOVE_A = makeMoveValue(12, 28, MOVE_PAWN | MOVE_DOUBLE_STEP, 0);
const Move MOVE_B = makeMoveValue(6, 21, 0, 0);

class HashTableTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setHashSize(1), 1);  // 32768 entries: bucket = low 15 bits of the high half
        searchAge = 5;
    }
    void TearDown() override {
        setHashSize(8);
        searchAge = 0;
    }
    const TranspositionEntry& slot(int index) { return transpositionTable[BUCKET + index]; }
};

TEST_F(HashTableTest, SetHashSizeReplacesBothTables) {
    EXPECT_EQ(transpositionEntries, 32768u);
    EXPECT_EQ(pawnCacheEntries, 16384u);
    ASSERT_EQ(setHashSize(3), 1);
    EXPECT_EQ(transpositionEntries, 131072u);
    EXPECT_EQ(pawnCacheEntries, 16384u);
    ASSERT_EQ(setHashSize(8), 1);
    EXPECT_EQ(transpositionEntries, 262144u);
    EXPECT_EQ(pawnCacheEntries, 131072u);
}

TEST_F(HashTableTest, FreshTablesAreZeroFilled) {
    storeEntry(KEY_A, 10, 0, 100, 4, MOVE_A, 1);
    ASSERT_EQ(setHashSize(2), 1);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(transpositionTable);
    size_t nonZero = 0;
    for (size_t i = 0; i < transpositionEntries * sizeof(TranspositionEntry); ++i)
        nonZero += bytes[i] != 0;
    const unsigned char* pawnBytes = reinterpret_cast<const unsigned char*>(pawnCache);
    for (size_t i = 0; i < pawnCacheEntries * sizeof(PawnEntry); ++i) nonZero += pawnBytes[i] != 0;
    EXPECT_EQ(nonZero, 0u);
    EXPECT_EQ(probeBestMove(KEY_A), 0u);
}

TEST_F(HashTableTest, RefusedSizesKeepTheTablesInUse) {
    storeEntry(KEY_A, 10, 0, 100, 4, MOVE_A, 0);
    TranspositionEntry* table = transpositionTable;
    PawnEntry* cache = pawnCache;
    for (int megabytes : {0, -1, -8, 4295, INT_MAX, INT_MIN}) {
        EXPECT_EQ(setHashSize(megabytes), 0) << megabytes;
        uint32_t tt = 7, pawn = 7;
        EXPECT_EQ(computeHashSizes(megabytes, tt, pawn), 0);
        EXPECT_EQ(tt, 7u);
        EXPECT_EQ(transpositionEntries, 32768u);
        EXPECT_EQ(pawnCacheEntries, 16384u);
        EXPECT_EQ(transpositionTable, table);
        EXPECT_EQ(pawnCache, cache);
    }
    EXPECT_EQ(probeBestMove(KEY_A), MOVE_A);
}

TEST_F(HashTableTest, OperationsWithoutTablesDoNothing) {
    freeHashTables();
    storeEntry(KEY_A, 10, 0, 100, 4, MOVE_A, 0);
    storePvMove(KEY_A, MOVE_A);
    clearHashTables();
    int threat = 0, useful = 1;
    Move move = MOVE_B;
    EXPECT_EQ(probeEntry(KEY_A, 0, 100, 0, threat, useful, move), NO_VALUE);
    EXPECT_EQ(move, 0u);
    EXPECT_EQ(probeBestMove(KEY_A), 0u);
    EXPECT_EQ(allocateHashTables(), 1);
}

TEST_F(HashTableTest, ClearEmptiesWithoutResizing) {
    storeEntry(KEY_A, 10, 0, 100, 4, MOVE_A, 1);
    pawnCache[3].checkKey = 99;
    clearHashTables();
    EXPECT_EQ(transpositionEntries, 32768u);
    EXPECT_EQ(probeBestMove(KEY_A), 0u);
    int threat = 0, useful = 1;
    Move move = 5;
    EXPECT_EQ(probeEntry(KEY_A, 0, 100, 0, threat, useful, move), NO_VALUE);
    EXPECT_EQ(move, 0u);
    EXPECT_EQ(pawnCache[3].checkKey, 0u);
}

// What one store leaves in an empty bucket: the value clipped to the window, and beyond +-32000
// only a bound that stays true
struct StoreCase {
    const char* name;
    int score;
    int alpha;
    int beta;
    int stored;
    int bound;
    int value;
};
const StoreCase storeCases[] = {
    {"ExactInsideWindow", 37, -100, 100, 1, EXACT_SCORE, 37},
    {"FailHighClippedToBeta", 40000, -100, 100, 1, LOWER_BOUND, 100},
    {"FailLowClippedToAlpha", -250, -100, 100, 1, UPPER_BOUND, -100},
    {"ScoreEqualToBetaIsLowerBound", 100, -100, 100, 1, LOWER_BOUND, 100},
    {"ScoreEqualToAlphaIsUpperBound", -100, -100, 100, 1, UPPER_BOUND, -100},
    {"MateWinClampedLowerBound", 40000, -666666, 666666, 1, LOWER_BOUND, 32000},
    {"MateLossClampedUpperBound", -500000, -666666, 666666, 1, UPPER_BOUND, -32000},
    {"HugeUpperBoundNotStored", 40000, 50000, 60000, 0, 0, 0},
    {"HugeNegativeLowerBoundNotStored", -40000, -666666, -50000, 0, 0, 0},
};
class StoreEntry : public HashTableTest, public testing::WithParamInterface<StoreCase> {};
TEST_P(StoreEntry, ClassifiesAndClamps) {
    const StoreCase& c = GetParam();
    storeEntry(KEY_A, c.score, c.alpha, c.beta, 6, MOVE_A, 1);
    if (!c.stored) {
        EXPECT_EQ(storedKeyLow(slot(0)), 0u);
        EXPECT_EQ(storedKeyLow(slot(1)), 0u);
        return;
    }
    EXPECT_EQ(storedKeyLow(slot(0)), KEY_A.low);
    EXPECT_EQ(slot(0).keyHigh16, 0x2222u);
    EXPECT_EQ(slot(0).bound, c.bound);
    EXPECT_EQ(slot(0).value, c.value);
    EXPECT_EQ(slot(0).depth, 6);
    EXPECT_EQ(slot(0).move, MOVE_A);
    EXPECT_EQ(slot(0).age, 5);
    EXPECT_EQ(slot(0).threat, 1);
}
INSTANTIATE_TEST_SUITE_P(HashTables, StoreEntry, testing::ValuesIn(storeCases),
                         caseName<StoreCase>);

TEST_F(HashTableTest, DeeperCurrentEntryPushesNewOneToSlot1) {
    storeEntry(KEY_B, 5, 0, 100, 8, MOVE_B, 0);
    storeEntry(KEY_A, 7, 0, 100, 4, MOVE_A, 0);
    EXPECT_EQ(storedKeyLow(slot(0)), KEY_B.low);
    EXPECT_EQ(storedKeyLow(slot(1)), KEY_A.low);
    // Deeper than B now: B is demoted to slot 1, A takes slot 0
    storeEntry(KEY_A, 9, 0, 100, 10, MOVE_A, 0);
    EXPECT_EQ(storedKeyLow(slot(0)), KEY_A.low);
    EXPECT_EQ(slot(0).depth, 10);
    EXPECT_EQ(storedKeyLow(slot(1)), KEY_B.low);
    EXPECT_EQ(slot(1).depth, 8);
    EXPECT_EQ(probeBestMove(KEY_B), MOVE_B);
}

TEST_F(HashTableTest, OlderEntryIsOverwrittenNotKept) {
    storeEntry(KEY_B, 5, 0, 100, 20, MOVE_B, 0);
    searchAge = 6;
    storeEntry(KEY_A, 7, 0, 100, 1, MOVE_A, 0);
    EXPECT_EQ(storedKeyLow(slot(0)), KEY_A.low);
    EXPECT_EQ(storedKeyLow(slot(1)), 0u);  // the old entry was not worth keeping
    EXPECT_EQ(probeBestMove(KEY_B), 0u);
}

TEST_F(HashTableTest, SamePositionDeeperInSlot0StoresNothing) {
    storeEntry(KEY_A, 7, 0, 100, 8, MOVE_A, 0);
    storeEntry(KEY_A, 50, 0, 100, 6, MOVE_B, 0);  // exact, but shallower
    EXPECT_EQ(slot(0).value, 7);
    EXPECT_EQ(slot(0).move, MOVE_A);
    EXPECT_EQ(storedKeyLow(slot(1)), 0u);
}

TEST_F(HashTableTest, EqualDepthReplacesOnlyWithBetterInformation) {
    storeEntry(KEY_A, -50, 0, 100, 6, MOVE_A, 0);   // upper bound 0
    storeEntry(KEY_A, -50, 10, 100, 6, MOVE_B, 0);  // upper bound 10: weaker, dropped
    EXPECT_EQ(slot(0).value, 0);
    EXPECT_EQ(slot(0).move, MOVE_A);
    storeEntry(KEY_A, -50, -20, 100, 6, MOVE_B, 0);  // upper bound -20: tighter, kept
    EXPECT_EQ(slot(0).value, -20);
    storeEntry(KEY_A, 500, -20, 100, 6, MOVE_A, 0);  // lower bound over an upper bound: dropped
    EXPECT_EQ(slot(0).bound, UPPER_BOUND);
    storeEntry(KEY_A, 30, -20, 100, 6, MOVE_A, 0);  // exact always wins at equal depth
    EXPECT_EQ(slot(0).bound, EXACT_SCORE);
    EXPECT_EQ(slot(0).value, 30);
    EXPECT_EQ(storedKeyLow(slot(1)), 0u);
}

// While several root lines are searched, each in a window of its own, a position's newest
// result replaces one as deep whatever its bound (another line's bound is of no use to this one,
// and would keep this line's result out), and a result without a move keeps the position's move;
// other positions and deeper entries are kept as ever. Off again, the usual rule holds.
TEST_F(HashTableTest, LinesSharingTheTableKeepTheNewestResultAndTheMove) {
    linesShareTable = 1;
    storeEntry(KEY_A, -50, 0, 100, 6, MOVE_A, 0);  // upper bound 0, from one line's window
    storeEntry(KEY_A, 900, 800, 850, 6, 0, 0);     // lower bound 850, from another's, no move
    EXPECT_EQ(slot(0).bound, LOWER_BOUND);
    EXPECT_EQ(slot(0).value, 850);
    EXPECT_EQ(slot(0).move, MOVE_A);
    storeEntry(KEY_A, 10, 0, 100, 5, MOVE_B, 0);  // shallower: dropped as ever
    EXPECT_EQ(slot(0).value, 850);
    storeEntry(KEY_B, -50, 0, 100, 6, MOVE_B, 0);  // another position as deep: to slot 1
    EXPECT_EQ(storedKeyLow(slot(0)), KEY_A.low);
    EXPECT_EQ(storedKeyLow(slot(1)), KEY_B.low);
    linesShareTable = 0;
    storeEntry(KEY_A, -50, 0, 100, 6, 0, 0);  // one line again: the bound is dropped
    EXPECT_EQ(slot(0).bound, LOWER_BOUND);
    EXPECT_EQ(slot(0).move, MOVE_A);
}

TEST_F(HashTableTest, DepthBeyondTheByteIsKeptAtTheMaximum) {
    storeEntry(KEY_A, 30, 0, 100, 300, MOVE_A, 0);
    EXPECT_EQ(slot(0).depth, 255);
}

// One entry probed with different windows and depths
struct ProbeCase {
    const char* name;
    int bound;  // of the stored value 30
    int storedDepth;
    int alpha;
    int beta;
    int depth;
    int result;
    int nullMoveUseful;
};
const ProbeCase probeCases[] = {
    {"ExactTooShallow", EXACT_SCORE, 4, 0, 100, 5, NO_VALUE, 0},
    {"ExactDeepEnough", EXACT_SCORE, 4, 0, 100, 4, 30, 0},
    {"UpperBoundBelowAlpha", UPPER_BOUND, 6, 40, 41, 6, 30, 0},
    {"UpperBoundAboveAlpha", UPPER_BOUND, 6, 20, 21, 6, NO_VALUE, 1},
    {"LowerBoundAboveBeta", LOWER_BOUND, 6, 20, 21, 6, 30, 1},
    {"LowerBoundBelowBeta", LOWER_BOUND, 6, 40, 41, 6, NO_VALUE, 1},
    // Four plies shallower still tells that a null move would not reach beta
    {"NullMoveUselessFourPliesShallower", UPPER_BOUND, 2, 40, 41, 10, NO_VALUE, 0},
    {"NullMoveKeptFivePliesShallower", UPPER_BOUND, 1, 40, 41, 10, NO_VALUE, 1},
};
class ProbeEntry : public HashTableTest, public testing::WithParamInterface<ProbeCase> {};
TEST_P(ProbeEntry, UsableScoreAndWhatTheEntryKnows) {
    const ProbeCase& c = GetParam();
    // Exact 30 inside (0, 100); 10 failing low against 30; 50 failing high against 30
    int score = c.bound == EXACT_SCORE ? 30 : c.bound == UPPER_BOUND ? 10 : 50;
    int alpha = c.bound == UPPER_BOUND ? 30 : 0;
    int beta = c.bound == LOWER_BOUND ? 30 : 100;
    storeEntry(KEY_A, score, alpha, beta, c.storedDepth, MOVE_A, 1);
    ASSERT_EQ(slot(0).bound, c.bound);
    ASSERT_EQ(slot(0).value, 30);
    int threat = 0, useful = 1;
    Move move = 0;
    EXPECT_EQ(probeEntry(KEY_A, c.alpha, c.beta, c.depth, threat, useful, move), c.result);
    EXPECT_EQ(move, MOVE_A);
    EXPECT_EQ(threat, 1);
    EXPECT_EQ(useful, c.nullMoveUseful);
}
INSTANTIATE_TEST_SUITE_P(HashTables, ProbeEntry, testing::ValuesIn(probeCases),
                         caseName<ProbeCase>);

TEST_F(HashTableTest, MissLeavesOutputsButTheMove) {
    int threat = 7, useful = 7;
    Move move = MOVE_B;
    EXPECT_EQ(probeEntry(KEY_A, 0, 100, 0, threat, useful, move), NO_VALUE);
    EXPECT_EQ(move, 0u);
    EXPECT_EQ(threat, 7);
    EXPECT_EQ(useful, 7);
}

TEST_F(HashTableTest, FortyEightBitsAreCompared) {
    storeEntry(KEY_A, 30, 0, 100, 4, MOVE_A, 0);
    // Same bucket, same low half and top 16 bits: the bit in between is not stored
    EXPECT_EQ(probeBestMove(HashKey{KEY_A.low, KEY_A.high ^ 0x8000u}), MOVE_A);
    EXPECT_EQ(probeBestMove(HashKey{KEY_A.low ^ 1u, KEY_A.high}), 0u);
    EXPECT_EQ(probeBestMove(HashKey{KEY_A.low, KEY_A.high ^ 0x10000u}), 0u);
    // Another bucket altogether
    EXPECT_EQ(probeBestMove(HashKey{KEY_A.low, KEY_A.high ^ 0x2u}), 0u);
}

// Two threads writing one slot at once can leave the first word of one write beside the second of
// the other. Such a slot matches no key: neither its score nor its move is used.
TEST_F(HashTableTest, SlotMadeOfTwoWritesMatchesNoKey) {
    struct Splice {
        const char* name;
        Move secondMove;  // the other write: the same position with another move and score
        int secondScore;
        int secondDepth;
    };
    // (Two writes that differ in the move alone splice into one of them, whole.)
    const Splice splices[] = {
        {"OtherMoveAndScore", MOVE_B, -50, 4},
        {"OtherScore", MOVE_A, -50, 4},
        {"OtherDepth", MOVE_A, 30, 12},
    };
    for (const Splice& c : splices) {
        clearHashTables();
        storeEntry(KEY_A, 30, 0, 100, 4, MOVE_A, 0);
        TranspositionEntry first;
        std::memcpy(&first, &slot(0), sizeof first);
        clearHashTables();
        storeEntry(KEY_A, c.secondScore, 0, 100, c.secondDepth, c.secondMove, 0);
        // The first write's first word over the second write's slot
        std::memcpy(&transpositionTable[BUCKET], &first, 8);
        int threat = 0, useful = 1;
        Move move = 0;
        EXPECT_EQ(probeEntry(KEY_A, 0, 100, 0, threat, useful, move), NO_VALUE) << c.name;
        EXPECT_EQ(move, 0u) << c.name;
        EXPECT_EQ(probeBestMove(KEY_A), 0u) << c.name;
        // Either write whole is found again
        std::memcpy(&transpositionTable[BUCKET], &first, sizeof first);
        EXPECT_EQ(probeBestMove(KEY_A), MOVE_A) << c.name;
    }
}

TEST_F(HashTableTest, BestMoveFromEitherSlot) {
    storeEntry(KEY_B, 5, 0, 100, 8, MOVE_B, 0);
    storeEntry(KEY_A, 7, 0, 100, 4, MOVE_A, 0);
    EXPECT_EQ(probeBestMove(KEY_B), MOVE_B);
    EXPECT_EQ(probeBestMove(KEY_A), MOVE_A);
}

TEST_F(HashTableTest, PvMoveGivesTheMoveButNoScore) {
    storeEntry(KEY_B, 5, 0, 100, 8, MOVE_B, 1);
    storeEntry(KEY_A, 7, 0, 100, 4, MOVE_A, 0);  // slot 1
    const Move planted = makeMoveValue(1, 18, 0, 0);
    storePvMove(KEY_A, planted);
    EXPECT_EQ(probeBestMove(KEY_A), planted);
    EXPECT_EQ(slot(0).value, NO_VALUE);
    // Bound, depth, age and threat of the slot stay; slot 1 is not touched
    EXPECT_EQ(slot(0).depth, 8);
    EXPECT_EQ(slot(0).bound, EXACT_SCORE);
    EXPECT_EQ(slot(0).threat, 1);
    EXPECT_EQ(storedKeyLow(slot(1)), KEY_A.low);
    EXPECT_EQ(slot(1).move, MOVE_A);
    int threat = 0, useful = 1;
    Move move = 0;
    EXPECT_EQ(probeEntry(KEY_A, -1000, 1000, 0, threat, useful, move), NO_VALUE);
    EXPECT_EQ(move, planted);
    EXPECT_EQ(threat, 1);
    EXPECT_EQ(useful, 0);  // the old depth and exact bound still speak against a null move
    EXPECT_EQ(probeBestMove(KEY_B), 0u);
}

}  // namespace
