#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "search/searchThread.h"
#include "system/clock.h"
#include "tests/search/searchTestSupport.h"

namespace {

struct MateCase {
    const char* name;
    const char* fields;
    int movesToMate;
};
const MateCase mateCases[] = {
    {"BackRankWhite", "6k1/5ppp/8/8/8/8/8/R5K1 w - -", 1},
    {"BackRankBlack", "r5k1/8/8/8/8/8/5PPP/6K1 b - -", 1},
    {"ScholarsMate", "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq -", 1},
    {"RookRollerInTwo", "6k1/8/8/8/8/8/R7/1R4K1 w - -", 2},
    {"RookRollerInThree", "8/8/6k1/R7/1R6/8/8/6K1 w - -", 3},
};

class MateFound : public SearchTest, public testing::WithParamInterface<MateCase> {};

TEST_P(MateFound, ScoreCountsThePlies) {
    const MateCase& c = GetParam();
    Position position = positionFrom(c.fields);
    Move move = searchFresh(position, 2 * c.movesToMate + 2);
    ASSERT_NE(move, 0u);
    EXPECT_EQ(result.score, MATE_SCORE - (2 * c.movesToMate - 1));
    // The line printed as the principal variation really mates
    Position line = position;
    int plies = 0;
    for (; worker().pvTable[0][plies] != 0; ++plies) {
        ASSERT_TRUE(isGeneratedMove(line, worker().pvTable[0][plies]));
        ASSERT_EQ(makeMove(line, worker().pvTable[0][plies]), 1);
    }
    EXPECT_EQ(plies, 2 * c.movesToMate - 1);
    EXPECT_EQ(mateStatus(line), CHECKMATE);
}

INSTANTIATE_TEST_SUITE_P(RootSearch, MateFound, testing::ValuesIn(mateCases), caseName<MateCase>);

class RootSearch : public SearchTest {};

TEST_F(RootSearch, MateEndsTheIterationsFromTheThirdOn) {
    searchFresh(positionFrom("6k1/5ppp/8/8/8/8/8/R5K1 w - -"), 10);
    EXPECT_EQ(result.depth, 3);
}

TEST_F(RootSearch, NoLegalMoveGivesNoMove) {
    EXPECT_EQ(searchFresh(positionFrom("R5k1/5ppp/8/8/8/8/8/6K1 b - -"), 3), 0u);
    EXPECT_EQ(worker().pvTable[0][0], 0u);
    EXPECT_EQ(result.score, -MATE_SCORE);
}

TEST_F(RootSearch, ShortClockChecksOftenAndStartsAtTheFirstIteration) {
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4");
    // As if the last search had chosen this very move: its result would be reused
    worker().pvTable[0][0] = position.lastMove;
    manager().lastDepth = 6;
    request.clock.timeLeft = 300;
    request.clock.movesToGo = 20;  // a budget of 14
    history[0] = position.key;
    request.depth = 1;
    search(position, 14, 0);
    EXPECT_EQ(manager().maxTime, 50);
    EXPECT_LE(manager().allottedTime, 50);
    EXPECT_EQ(worker().checkInterval, 50);
    EXPECT_EQ(worker().startIteration, 1);
}

TEST_F(RootSearch, SearchAfterOwnMoveStartsOneIterationBelowTheLast) {
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4");
    worker().pvTable[0][0] = position.lastMove;
    manager().lastDepth = 6;
    history[0] = position.key;
    request.depth = 5;
    search(position, 100000, 0);
    EXPECT_EQ(worker().startIteration, 5);
    EXPECT_EQ(worker().checkInterval, 600);
    EXPECT_EQ(manager().maxTime, 400000);
    EXPECT_EQ(manager().allottedTime, 100000);
}

TEST_F(RootSearch, FirstIterationGivesWayBeforeEatingTheClock) {
    Position position =
        positionFrom("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R b KQ -");
    playMoves(position, "c8d7");
    // The last search chose the move that led here: its deep result would be reused
    worker().pvTable[0][0] = position.lastMove;
    manager().lastDepth = 21;
    request.clock.timeLeft = 600;  // six seconds: at most two for this move
    request.clock.movesToGo = 19;  // a budget of 30
    history[0] = position.key;
    request.depth = 20;
    const int32_t started = readClock();
    Move move = search(position, 30, 0);
    const int32_t took = readClock() - started;
    EXPECT_EQ(manager().emergencyTime, 200);
    EXPECT_TRUE(isGeneratedMove(position, move));
    EXPECT_EQ(result.depth, 1);  // the deep iteration did not complete
    EXPECT_LT(took, 300);
}

TEST_F(RootSearch, AgeAdvancesAndWrapsAroundAfterOneHundred) {
    Position position = positionFrom(START_FIELDS);
    searchAge = 5;
    searchFresh(position, 1);
    EXPECT_EQ(searchAge, 6);
    searchAge = 101;
    searchFresh(position, 1);
    EXPECT_EQ(searchAge, 2);
}

// The game core counts the misses (three end the book); the search tells it of each one.
TEST_F(RootSearch, BookMissIsReported) {
    Position position = positionFrom("8/8/4k3/8/8/3K4/8/7R w - -");  // in no book
    request.useBook = 1;
    searchFresh(position, 2);
    EXPECT_EQ(result.bookMissed, 1);
    EXPECT_EQ(result.fromBook, 0);
    EXPECT_NE(result.move, 0u);
}

// A ponder search needs the reply the last search expected, a move of this very position.
struct NoPonderCase {
    const char* name;
    const char* line;  // the last search's line, moves of the start position; "" for none
};
const NoPonderCase noPonderCases[] = {
    {"WithoutExpectedReply", ""},
    // A reply left over from another game: a white move, with black to move here
    {"ExpectedReplyOfAnotherPosition", "d2d4 g1f3"},
};

class NoPonderSearch : public SearchTest, public testing::WithParamInterface<NoPonderCase> {};

TEST_P(NoPonderSearch, ReturnsAtOnce) {
    const NoPonderCase& c = GetParam();
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4");
    std::istringstream line(c.line);
    int ply = 0;
    for (std::string move; line >> move;)
        worker().pvTable[0][ply++] = generatedMove(positionFrom(START_FIELDS), move);
    request.ponder = 1;
    manager().ponderElapsed = 77;
    EXPECT_EQ(search(position, 1, 1), 0u);
    EXPECT_EQ(manager().ponderMove, 0u);
    EXPECT_EQ(manager().ponderElapsed, 0);
    // Done all the same, so that it is not started again at once
    EXPECT_EQ(manager().ponderDone, 1);
    EXPECT_TRUE(ponderReplies.empty());
}

INSTANTIATE_TEST_SUITE_P(RootSearch, NoPonderSearch, testing::ValuesIn(noPonderCases),
                         caseName<NoPonderCase>);

TEST_F(RootSearch, PonderPlaysTheExpectedReplyAndAnnouncesIt) {
    Position start = positionFrom(START_FIELDS);
    Position position = start;
    playMoves(position, "e2e4");
    const Move expected = generatedMove(position, "e7e5");
    worker().pvTable[0][0] = position.lastMove;
    worker().pvTable[0][1] = expected;
    request.ponder = 1;
    request.postThinking = 1;
    request.depth = 2;
    search(position, 1, 1);
    // Announced in the position it is played in, before any thinking on the position after it
    ASSERT_EQ(ponderReplies.size(), 1u);
    EXPECT_EQ(ponderReplies[0].reply, expected);
    EXPECT_TRUE(ponderReplies[0].position == position.key);
    EXPECT_EQ(ponderReplies[0].reportsBefore, 0u);
    EXPECT_FALSE(reports.empty());
    EXPECT_EQ(manager().ponderMove, expected);
    EXPECT_EQ(manager().ponderDone, 1);
    EXPECT_GT(manager().ponderElapsed, 0);
    Position after = position;
    playMoves(after, "e7e5");
    EXPECT_EQ(worker().keyHistory[1], after.key);
}

TEST_F(RootSearch, FinishedPonderSearchIsPlayedAtOnce) {
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4 e7e5");
    const Move answer = generatedMove(position, "g1f3");
    worker().pvTable[0][0] = answer;
    manager().ponderMove = position.lastMove;
    manager().ponderDone = 1;
    manager().ponderElapsed = 500;
    manager().ponderExtension = 1;
    worker().nodeCount = 0;
    history[0] = position.key;
    // Budget 200 doubled once is 400, less than the 500 already spent pondering
    EXPECT_EQ(search(position, 200, 0), answer);
    EXPECT_EQ(worker().nodeCount, 0);
    // The move's search has used the ponder result: the next ponder search may start
    EXPECT_EQ(manager().ponderDone, 0);
}

TEST_F(RootSearch, UnfinishedPonderSearchContinuesWithTheTimeLeft) {
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4 e7e5");
    worker().pvTable[0][0] = generatedMove(position, "g1f3");
    manager().ponderMove = position.lastMove;
    manager().ponderDone = 1;
    manager().ponderElapsed = 150;
    manager().ponderExtension = 0;
    manager().lastDepth = 4;
    searchAge = 10;
    history[0] = position.key;
    request.depth = 3;
    search(position, 200, 0);
    EXPECT_EQ(worker().startIteration, 3);
    EXPECT_EQ(manager().allottedTime, 50);
    EXPECT_EQ(searchAge, 10);  // advanced, then taken back so the ponder entries stay current
    EXPECT_EQ(manager().ponderDone, 0);
    EXPECT_EQ(manager().ponderElapsed, 0);
}

// A GUI's ponder search has no time limit until the front end's poll says that the move was
// played; from then on the clock's budget holds, and the search ends by itself.
class MovePlayedAtThirdPoll final : public RecordingFrontEnd {
public:
    explicit MovePlayedAtThirdPoll(const SearchManager& watched) : manager(watched) {}
    int poll(const SearchResult&) override {
        ++polls;
        if (polls < 3) timeBefore.push_back(manager.allottedTime);
        if (polls == 3) return POLL_MOVE_PLAYED;
        if (polls == 4) timeAfter = manager.allottedTime;
        return POLL_GO_ON;
    }
    const SearchManager& manager;
    int polls = 0;
    std::vector<int> timeBefore;
    int timeAfter = 0;
};

TEST_F(RootSearch, PonderUntilPlayedRunsUnderTheClockOnceThePollSaysSo) {
    const Position position =
        positionFrom("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R b KQ -");
    MovePlayedAtThirdPoll frontEnd(manager());
    request.frontEnd = &frontEnd;
    request.pondersUntilPlayed = 1;
    request.clock = SearchClock();
    request.clock.timeLeft = 3000;  // thirty seconds, spread over forty moves: 75 hundredths
    request.clock.guiReserve = 1;
    history[0] = position.key;
    const Move move = search(position, UNLIMITED_BUDGET, 0);
    EXPECT_TRUE(isLegalMove(position, move));
    ASSERT_GE(frontEnd.polls, 4);
    EXPECT_EQ(frontEnd.timeBefore, (std::vector<int>{UNLIMITED_BUDGET, UNLIMITED_BUDGET}));
    EXPECT_EQ(frontEnd.timeAfter, timeBudget(request.clock));
    EXPECT_EQ(manager().budget, 75);
}

// A root call that fails low in a shallow iteration has no move in its line until its wider
// search finds one. Stopped just then, in the wider search, the search plays the best move of its
// last completed iteration, never none.
class StopInTheWiderSearch final : public RecordingFrontEnd {
public:
    void rootMove(const SearchResult& progress, Move, int number) override {
        if (number != 1) return;
        calls = progress.depth == depth ? calls + 1 : 1;
        depth = progress.depth;
        if (calls >= 2) stopping = 1;  // the iteration's root is searched again
    }
    int poll(const SearchResult& progress) override {
        if (!stopping) return POLL_GO_ON;
        if (!stopped) stoppedWithoutMove = progress.move == 0;
        stopped = 1;
        return POLL_STOP;
    }
    int depth = 0;
    int calls = 0;
    int stopping = 0;
    int stopped = 0;
    int stoppedWithoutMove = 0;
};

TEST_F(RootSearch, StopAfterARootFailLowPlaysTheLastCompletedIterationsMove) {
    // Middlegames whose shallow iterations fail low
    const char* positions[] = {
        "2r2r1k/pp1bp1bp/2n3p1/3P1p2/4P3/P3BN1P/B2K1PP1/3R3R b - -",
        "2r3kb/pp1bpp1p/q2p1npB/7P/2r1P1P1/1NN2P2/PPPQ4/1K1R3R b - -",
        "1rq1nrk1/p1pb1pp1/4p2p/np2N1B1/1bpPP3/2N3PB/PP2QP1P/R2R2K1 w - -",
        "r4rk1/pp1b3p/6p1/1Bp4n/7q/2P5/P2K2PP/R1BQ2NR w - -",
        "r4rk1/pb1np1bp/3p1pp1/q1pP4/2P2B2/4PN2/P3BPPP/2RQ1RK1 w - -",
    };
    int exercised = 0;
    for (const char* fields : positions) {
        resetSearchState(manager());
        searchAge = 1;
        const Position position = positionFrom(fields);
        StopInTheWiderSearch frontEnd;
        request.frontEnd = &frontEnd;
        request.postThinking = 1;
        request.clock.timeLeft = 400;  // a short clock, looked at every few nodes
        history[0] = position.key;
        searchFresh(position, 12);
        if (!frontEnd.stopped) continue;
        ASSERT_TRUE(isLegalMove(position, result.move)) << fields;
        if (!frontEnd.stoppedWithoutMove) continue;
        ++exercised;
        EXPECT_EQ(result.move, result.lines[0].moves[0]) << fields;
        EXPECT_EQ(result.interrupted, 1) << fields;
    }
    // They stopped where the line had no move
    EXPECT_GT(exercised, 0);
}

// The per-move budget, hundredths of a second.
struct BudgetCase {
    const char* name;
    float timeLeft;
    int movesToGo;
    double increment;  // hundredths
    int ponderEnabled;
    int xboardMode;
    int expected;
};
const BudgetCase budgetCases[] = {
    {"ShortClockTwentyToGo", 300, 20, 0, 1, 1, 14},
    {"IncrementBonusFull", 60000, 0, 1200, 1, 1, 3200},
    {"NoPonderSpreadsOverForty", 60000, 0, 0, 0, 1, 1500},
    {"ManyMovesToGoUseTheSpread", 60000, 40, 0, 1, 1, 2000},
    {"ConsoleWholeGameUsesTheClock", 60000, 0, 0, 1, 0, 60000},
    {"IncrementBonusHalf", 1000, 0, 200, 1, 1, 133},
    {"IncrementTooLargeForBonus", 1000, 0, 400, 1, 1, 33},
    {"CappedAtHalfTheClock", 1000, 1, 200, 1, 1, 500},
    {"ConsoleWithMovesToGoIsCapped", 1000, 1, 200, 1, 0, 500},
    {"TruncatesTowardZero", 999, 2, 0, 1, 1, 333},
    // A tenth of a second: 1 s / 40 + 0.1 s, then with three increments or fewer on the clock
    // half of it, and none from two.
    {"TenthOfASecondWhole", 100, 0, 10, 0, 1, 12},
    {"TenthOfASecondHalf", 50, 0, 10, 0, 1, 6},
    {"TenthOfASecondNone", 20, 0, 10, 0, 1, 0},
};

class TimeBudget : public SearchTest, public testing::WithParamInterface<BudgetCase> {};

TEST_P(TimeBudget, Formula) {
    const BudgetCase& c = GetParam();
    SearchClock clock;
    clock.timeLeft = c.timeLeft;
    clock.movesToGo = c.movesToGo;
    clock.increment = c.increment;
    clock.ponderEnabled = c.ponderEnabled;
    clock.guiReserve = c.xboardMode;
    EXPECT_EQ(timeBudget(clock), c.expected);
}

INSTANTIATE_TEST_SUITE_P(RootSearch, TimeBudget, testing::ValuesIn(budgetCases),
                         caseName<BudgetCase>);

TEST_F(RootSearch, PlantedLineLeadsTheNextSearch) {
    Position position = positionFrom(START_FIELDS);
    searchFresh(position, 4);
    ASSERT_NE(worker().pvTable[0][0], 0u);
    ASSERT_NE(worker().pvTable[0][1], 0u);
    Position line = position;
    xorKey(line.key, phaseKeys[gamePhase]);
    EXPECT_EQ(probeBestMove(line.key), worker().pvTable[0][0]);
    ASSERT_EQ(makeMove(line, worker().pvTable[0][0]), 1);
    EXPECT_EQ(probeBestMove(line.key), worker().pvTable[0][1]);
}

// The reply to ponder on: the line's when it starts with the move played and its reply is legal,
// else the table's, else the reply a one-ply look finds best; none where the opponent has none.
TEST_F(RootSearch, PonderReplyFromTheLineTheTableOrAOnePlyLook) {
    const Position position = positionFrom(START_FIELDS);
    setGamePhase(position);
    const Move e4 = generatedMove(position, "e2e4");
    Position afterE4 = position;
    ASSERT_EQ(makeMove(afterE4, e4), 1);
    const Move c5 = generatedMove(afterE4, "c7c5");
    const Move e5 = generatedMove(afterE4, "e7e5");
    const Move line[PV_LENGTH] = {e4, c5};
    EXPECT_EQ(ponderReplyAfter(position, e4, line), c5);
    // Not the line's move, or its reply illegal: the table's reply
    storeEntry(searchKey(afterE4), 0, -1, 1, 10, e5, 0);
    const Move otherLine[PV_LENGTH] = {generatedMove(position, "d2d4"), c5};
    EXPECT_EQ(ponderReplyAfter(position, e4, otherLine), e5);
    const Move illegalReply[PV_LENGTH] = {e4, generatedMove(position, "d2d4")};
    EXPECT_EQ(ponderReplyAfter(position, e4, illegalReply), e5);
    // Neither: the reply that leaves the mover's evaluation lowest, the queen taken here
    resetSearchState(manager());
    const Position hanging = positionFrom("4k3/8/8/3q4/8/8/3Q4/4K3 w - -");
    setGamePhase(hanging);
    const Move none[PV_LENGTH] = {};
    EXPECT_EQ(ponderReplyAfter(hanging, generatedMove(hanging, "d2d4"), none),
              generatedMove(positionFrom("4k3/8/8/3q4/3Q4/8/8/4K3 b - -"), "d5d4"));
    // A mating move leaves no reply
    const Position mating = positionFrom("6k1/5ppp/8/8/8/8/8/R5K1 w - -");
    EXPECT_EQ(ponderReplyAfter(mating, generatedMove(mating, "a1a8"), none), 0u);
}

// A move the table holds for a position is another position's when the kept key bits collide (or
// a thread wrote it): it only orders the moves, and the one played is always a legal move.
TEST_F(RootSearch, ForeignMoveInTheTableIsNeverPlayed) {
    const Position position = positionFrom(START_FIELDS);
    setGamePhase(position);
    const Move foreign[] = {makeMoveValue(4, 20, 0, 0),              // e1e3: no such king move
                            makeMoveValue(0, 32, 0, 0),              // a1a5 through a pawn
                            makeMoveValue(28, 36, MOVE_PAWN, 0),     // e4e5 from an empty square
                            makeMoveValue(3, 11, MOVE_CAPTURE, 0)};  // d1xd2, its own pawn
    for (Move planted : foreign) {
        resetSearchState(manager());
        setGamePhase(position);
        // Under the root's key and under the key of every position after a root move
        storeEntry(searchKey(position), 0, -1, 1, 200, planted, 0);
        for (Move move : legalMoves(position)) {
            Position after = position;
            makeMove(after, move);
            storeEntry(searchKey(after), 0, -MATE_SCORE, MATE_SCORE, 1, planted, 0);
        }
        const Move played = searchFresh(position, 4);
        EXPECT_TRUE(isLegalMove(position, played)) << planted;
        Position line = position;
        for (int i = 0; worker().pvTable[0][i] != 0; ++i)
            ASSERT_EQ(makeLegalMove(line, worker().pvTable[0][i]), 1) << planted;
    }
}

}  // namespace
