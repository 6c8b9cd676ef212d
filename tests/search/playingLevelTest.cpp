#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "board/moveText.h"
#include "search/playingLevel.h"
#include "tests/search/searchTestSupport.h"

namespace {

// ---- The choice among the lines ---------------------------------------------------------------

// The draws a choice gets, in turn; the last one repeats.
std::vector<double> draws;
std::size_t drawn = 0;
double nextDraw() {
    const double draw = draws[std::min(drawn, draws.size() - 1)];
    ++drawn;
    return draw;
}

const PlayingLevel WIDE = {.nodes = 1000, .depth = 0, .lines = 4, .spread = 600, .maxLoss = 500};

struct ChoiceCase {
    const char* name;
    std::vector<int> scores;  // best first
    PlayingLevel level;
    std::vector<double> draws;
    int chosen;
};

const int MATE_IN_ONE = MATE_SCORE - 1;
const int MATED_IN_TWO = -(MATE_SCORE - 2);

const ChoiceCase choiceCases[] = {
    {"OneLineIsTheLine", {100}, WIDE, {0.9}, 0},
    {"ErrorWithinTheSpreadChoosesAWorseLine", {100, 80, 60}, WIDE, {0.0, 0.5, 0.1}, 1},
    {"WithoutSpreadTheBestLine",
     {100, 99, 98},
     {.nodes = 1000, .depth = 0, .lines = 3, .spread = 0, .maxLoss = 1000},
     {0.0, 0.9, 0.9},
     0},
    {"SmallErrorKeepsTheBest", {100, 0}, WIDE, {0.5, 0.1}, 0},
    // 700 units behind: beyond the largest loss, whatever the draw.
    {"NoLineBeyondTheLargestLoss", {100, -600}, WIDE, {0.0, 0.999}, 0},
    {"ALineAtTheLargestLossMayBeChosen", {100, -400}, WIDE, {0.0, 0.999}, 1},
    {"AMateFoundIsPlayed", {MATE_IN_ONE, 100}, WIDE, {0.0, 0.999}, 0},
    {"NoLineIntoAMate",
     {0, -10, MATED_IN_TWO},
     {.nodes = 1, .depth = 0, .lines = 3, .spread = 100000, .maxLoss = 10000000},
     {0.0, 0.0, 0.999},
     0},
    {"LostEverywhereTheBestDefence", {MATED_IN_TWO + 4, MATED_IN_TWO}, WIDE, {0.0, 0.999}, 0},
};

class LevelChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LevelChoice, ChoosesWithinTheLevelsError) {
    const ChoiceCase& c = GetParam();
    std::vector<PvLine> lines(c.scores.size());
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].score = c.scores[i];
    draws = c.draws;
    drawn = 0;
    EXPECT_EQ(chooseLevelLine(lines.data(), int(lines.size()), c.level, nextDraw), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(PlayingLevel, LevelChoice, testing::ValuesIn(choiceCases),
                         caseName<ChoiceCase>);

// ---- The scale ------------------------------------------------------------------------------

// Up the scale a level looks further and errs less; full strength has no limit at all.
TEST(PlayingLevelScale, StrongerAsTheRatingRises) {
    for (int elo : {0, -5, MAX_LEVEL_ELO, MAX_LEVEL_ELO + 1}) {
        const PlayingLevel full = playingLevel(elo);
        EXPECT_EQ(full.nodes, 0) << elo;
        EXPECT_EQ(full.depth, 0) << elo;
        EXPECT_EQ(full.lines, 1) << elo;
    }
    EXPECT_EQ(playingLevel(1).nodes, playingLevel(MIN_LEVEL_ELO).nodes);
    PlayingLevel previous = playingLevel(MIN_LEVEL_ELO);
    for (int elo = MIN_LEVEL_ELO + 25; elo < MAX_LEVEL_ELO; elo += 25) {
        const PlayingLevel level = playingLevel(elo);
        EXPECT_GE(level.nodes, previous.nodes) << elo;
        EXPECT_GT(level.nodes, 0) << elo;
        EXPECT_TRUE(level.depth == 0 || (previous.depth != 0 && level.depth >= previous.depth))
            << elo;
        EXPECT_LE(level.spread, previous.spread) << elo;
        EXPECT_LE(level.maxLoss, previous.maxLoss) << elo;
        // The largest loss stays below a piece: no level gives one away for nothing
        EXPECT_LT(level.maxLoss, pieceValue[KNIGHT] * 2) << elo;
        EXPECT_GE(level.lines, 2) << elo;
        previous = level;
    }
}

// ---- Levels in the search ---------------------------------------------------------------------

class LevelSearch : public SearchTest {};

// Positions where one queen move loses the queen to a pawn or a minor piece at once, and a
// level searches them again and again: whatever its draws, the queen stays out of reach.
TEST_F(LevelSearch, NeverLeavesTheQueenToBeTakenInOneMove) {
    const char* positions[] = {
        // The queen is attacked by a pawn and has safe squares and unsafe ones
        "rnb1kbnr/pppp1ppp/8/4p3/3Pq3/2N5/PPP1PPPP/R1BQKBNR b KQkq -",
        // White's queen in the centre, knights and pawns around it
        "r1bqkb1r/pppp1ppp/2n2n2/4p3/3QP3/8/PPP2PPP/RNB1KBNR w KQkq -",
    };
    for (const char* fields : positions) {
        for (int elo : {MIN_LEVEL_ELO, 1000, 1400, 1800}) {
            // The top levels err by hundredths of a pawn, and search far more: fewer draws
            const int games = elo >= 1800 ? 2 : 6;
            for (int game = 0; game < games; ++game) {
                SetUp();
                const Position position = positionFrom(fields);
                history[0] = position.key;
                request.levelElo = elo;
                const Move move = search(position, UNLIMITED_BUDGET, 0);
                Position after = position;
                ASSERT_TRUE(makeLegalMove(after, move)) << fields << " at " << elo;
                // The opponent's full-strength answer must not win material worth a queen. A
                // level that looks one move ahead may still lose it to a pin, as a beginner does
                // (Qc3 Bb4 here); it never leaves it to be taken at once.
                SetUp();
                history[0] = after.key;
                request.depth = playingLevel(elo).depth == 1 ? 1 : 4;
                search(after, UNLIMITED_BUDGET, 0);
                EXPECT_LT(result.score, pieceValue[QUEEN] / 2)
                    << fields << " at " << elo << ": " << moveCoordinates(move);
            }
        }
    }
}

// A level keeps to its node limit (within the checks' interval) on one thread however many the
// engine has, and a request's own tighter limit still holds.
TEST_F(LevelSearch, KeepsToItsNodeLimit) {
    const Position position =
        positionFrom("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ -");
    for (int elo : {800, 1400, 1800}) {
        SetUp();
        history[0] = position.key;
        request.levelElo = elo;
        ASSERT_NE(search(position, UNLIMITED_BUDGET, 0), 0u);
        EXPECT_LE(result.nodes, playingLevel(elo).nodes + 2 * CHECK_INTERVAL) << elo;
        EXPECT_GE(result.lineCount, 2) << elo;
    }
    // On the main thread alone, as calibrated: the same search whatever the thread count
    SetUp();
    history[0] = position.key;
    request.levelElo = 1400;
    search(position, UNLIMITED_BUDGET, 0);
    const SearchResult oneThread = result;
    setSearchThreads(2);
    SetUp();
    history[0] = position.key;
    request.levelElo = 1400;
    search(position, UNLIMITED_BUDGET, 0);
    setSearchThreads(1);
    EXPECT_EQ(result.nodes, oneThread.nodes);
    EXPECT_EQ(result.linesDepth, oneThread.linesDepth);

    SetUp();
    history[0] = position.key;
    request.levelElo = 1800;
    request.nodes = 1000;
    ASSERT_NE(search(position, UNLIMITED_BUDGET, 0), 0u);
    EXPECT_LE(result.nodes, 1000 + 2 * CHECK_INTERVAL);
}

// The move a level plays heads its lines and its last thinking, with its own score.
TEST_F(LevelSearch, ShowsTheLineItPlays) {
    const Position position =
        positionFrom("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -");
    request.postThinking = 1;
    for (int game = 0; game < 12; ++game) {
        SetUp();
        request.postThinking = 1;
        history[0] = position.key;
        request.levelElo = MIN_LEVEL_ELO;
        const Move move = search(position, UNLIMITED_BUDGET, 0);
        ASSERT_NE(move, 0u);
        ASSERT_GE(result.lineCount, 2);
        EXPECT_EQ(result.lines[0].moves[0], move);
        EXPECT_EQ(result.pv[0], move);
        EXPECT_EQ(result.score, result.lines[0].score);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().pv[0], move);
        EXPECT_EQ(reports.back().completed, 1);
    }
}

}  // namespace
