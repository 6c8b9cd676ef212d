#include <gtest/gtest.h>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "tests/search/searchTestSupport.h"

namespace {

// Nodes that end before any move is searched: mates, stalemates and draws by rule.
struct TerminalCase {
    const char* name;
    const char* fields;
    int halfmoveClock;
    int ply;
    int repeatedPliesBack;  // 0: no earlier occurrence in the key history
    int expected;
};
const TerminalCase terminalCases[] = {
    {"CheckmatedAtPlyThree", "R5k1/5ppp/8/8/8/8/8/6K1 b - -", 0, 3, 0, 3 - MATE_SCORE},
    {"CheckmatedAtRoot", "R5k1/5ppp/8/8/8/8/8/6K1 b - -", 0, 0, 0, -MATE_SCORE},
    {"StalemateScoresZero", "7k/5Q2/6K1/8/8/8/8/8 b - -", 0, 2, 0, 0},
    {"StalemateAtRootCountsAsMated", "7k/5Q2/6K1/8/8/8/8/8 b - -", 0, 0, 0, -MATE_SCORE},
    {"FiftyMoveRuleDraws", "4k3/8/8/8/8/8/8/3QK3 w - -", 100, 1, 0, 0},
    {"RepetitionInTheLineDraws", "4k3/8/8/8/8/8/8/3QK3 w - -", 4, 3, 2, 0},
    {"RepetitionBeforeTheRootDraws", "4k3/8/8/8/8/8/8/3QK3 w - -", 6, 1, 4, 0},
};

class TerminalNode : public SearchTest, public testing::WithParamInterface<TerminalCase> {};

TEST_P(TerminalNode, ScoresAndLeavesNoLine) {
    const TerminalCase& c = GetParam();
    Position position = positionFrom(c.fields);
    position.halfmoveClock = c.halfmoveClock;
    worker().historyBase = 10;
    place(position, c.ply);
    if (c.repeatedPliesBack)
        worker().keyHistory[worker().historyBase + c.ply - c.repeatedPliesBack] = position.key;
    worker().pvTable[c.ply][0] = makeMoveValue(12, 28, MOVE_PAWN | MOVE_DOUBLE_STEP, 0);
    EXPECT_EQ(worker().alphaBetaSearch(-MATE_SCORE, MATE_SCORE, 2 * ONE_PLY, c.ply), c.expected);
    EXPECT_EQ(worker().pvTable[c.ply][0], 0u);
}

INSTANTIATE_TEST_SUITE_P(AlphaBeta, TerminalNode, testing::ValuesIn(terminalCases),
                         caseName<TerminalCase>);

class AlphaBeta : public SearchTest {};

TEST_F(AlphaBeta, RepetitionIsOnlyLookedForSinceTheLastIrreversibleMove) {
    Position position = positionFrom("4k3/8/8/8/8/8/8/3QK3 w - -");
    position.halfmoveClock = 1;
    worker().historyBase = 10;
    place(position, 3);
    worker().keyHistory[worker().historyBase + 1] = position.key;
    EXPECT_GT(worker().alphaBetaSearch(-MATE_SCORE, MATE_SCORE, 2 * ONE_PLY, 3), 1000);
    EXPECT_NE(worker().pvTable[3][0], 0u);
}

// The null-move conditions that do not depend on the search depth.
struct NullMoveCase {
    const char* name;
    const char* fields;
    const char* lastMove;  // played to reach the position; "" leaves lastMove 0
    int ply;
    int beta;
    int nullMoveUseful;
    int expected;
};
const NullMoveCase nullMoveCases[] = {
    {"Allowed", "4k3/8/8/8/8/8/3R4/4K3 b - -", "e8f8", 2, 0, 1, 1},
    {"OnlyKingAndPawns", "4k3/8/8/8/8/8/3P4/4K3 b - -", "e8f8", 2, 0, 1, 0},
    {"RightAfterANullMove", "4k3/8/8/8/8/8/3R4/4K3 w - -", "", 2, 0, 1, 0},
    {"InCheck", "4k3/8/8/8/8/8/r2R4/4K3 b - -", "a2a1", 2, 0, 1, 0},
    {"AtTheRoot", "4k3/8/8/8/8/8/3R4/4K3 b - -", "e8f8", 0, 0, 1, 0},
    {"AtPlySixtyThree", "4k3/8/8/8/8/8/3R4/4K3 b - -", "e8f8", 63, 0, 1, 0},
    {"TableSaysUseless", "4k3/8/8/8/8/8/3R4/4K3 b - -", "e8f8", 2, 0, 0, 0},
    {"MaterialFarBelowBeta", "4k3/8/8/8/8/8/3R4/4K3 b - -", "e8f8", 2, 1101, 1, 0},
    {"MaterialJustAboveBetaMargin", "4k3/8/8/8/8/8/3R4/4K3 b - -", "e8f8", 2, 1099, 1, 1},
};

class NullMove : public SearchTest, public testing::WithParamInterface<NullMoveCase> {};

TEST_P(NullMove, Conditions) {
    const NullMoveCase& c = GetParam();
    Position position = positionFrom(c.fields);
    if (*c.lastMove) playMoves(position, c.lastMove);
    EXPECT_EQ(nullMoveAllowed(position, c.ply, c.beta, c.nullMoveUseful), c.expected);
}

INSTANTIATE_TEST_SUITE_P(AlphaBeta, NullMove, testing::ValuesIn(nullMoveCases),
                         caseName<NullMoveCase>);

// After the null move fails low the entry of the position keeps whether passing lost to a mate.
struct ThreatCase {
    const char* name;
    const char* fields;  // before black's rook move d8e8, which lets white's queen pass
    int threat;
};
const ThreatCase threatCases[] = {
    // If white passes, Re1 mates on the back rank
    {"MateAfterPassingIsFlaggedAndStored", "3r2k1/5ppp/8/8/8/Q7/5PPP/6K1 b - -", 1},
    // With luft on h2 the back-rank check is no mate
    {"NoThreatWithoutMateAfterPassing", "3r2k1/5ppp/8/8/8/Q7/5PP1/6K1 b - -", 0},
};

class NullMoveThreat : public SearchTest, public testing::WithParamInterface<ThreatCase> {};

TEST_P(NullMoveThreat, StoredWithTheEntry) {
    const ThreatCase& c = GetParam();
    Position position = positionFrom(c.fields);
    playMoves(position, "d8e8");
    place(position, 1);
    EXPECT_NE(worker().alphaBetaSearch(-1, 0, 5 * ONE_PLY, 1), SEARCH_ABORTED);
    int threat = 1 - c.threat, nullMoveUseful = 1;
    Move move = 0;
    probeEntry(searchKey(position), -1, 0, 0, threat, nullMoveUseful, move);
    EXPECT_EQ(threat, c.threat);
}

INSTANTIATE_TEST_SUITE_P(AlphaBeta, NullMoveThreat, testing::ValuesIn(threatCases),
                         caseName<ThreatCase>);

// The depth a move is searched with: extensions stop once the next whole ply is passed.
struct ExtensionCase {
    const char* name;
    const char* fields;  // the position at ply - 1
    const char* before;  // the move from ply - 1 to the node, "" when the node is ply - 1 itself
    const char* move;    // the move whose depth is asked for
    int ply;
    int depth;
    int threat;
    int expectedDepth;
    int expectedExtended;
};
const ExtensionCase extensionCases[] = {
    {"CheckAtHalfAPly", "4k3/8/8/8/8/8/8/R3K3 w - -", "", "a1a8", 1, 48, 0, 96, 1},
    {"CheckAtZeroBecomesOnePly", "4k3/8/8/8/8/8/8/R3K3 w - -", "", "a1a8", 1, 0, 0, 64, 1},
    {"QuietMoveUnchanged", "4k3/8/8/8/8/8/8/R3K3 w - -", "", "a1a2", 1, 64, 0, 64, 0},
    {"TwoExtensionsNoThird", "5k2/8/4P3/8/8/8/8/4K3 w - -", "", "e6e7", 1, 64, 1, 160, 1},
    {"CheckAndPawnPush", "5k2/8/4P3/8/8/8/8/4K3 w - -", "", "e6e7", 1, 64, 0, 160, 1},
    {"PawnToSeventh", "4k3/8/P7/8/8/8/8/4K3 w - -", "", "a6a7", 1, 64, 0, 112, 0},
    {"BlackPawnToSecond", "4k3/8/8/8/8/7p/8/K7 b - -", "", "h3h2", 1, 64, 0, 112, 0},
    {"PawnToThirdNotExtended", "4k3/8/8/8/8/8/P7/4K3 w - -", "", "a2a3", 1, 64, 0, 64, 0},
    {"ThreatExtendsEveryMove", "4k3/8/8/8/8/8/8/R3K3 w - -", "", "a1a2", 1, 64, 1, 112, 0},
    {"SingleReply", "7k/6p1/7p/8/8/8/8/R5K1 w - -", "a1a8", "h8h7", 2, 64, 0, 112, 0},
    {"Recapture", "4k3/8/4p3/3n4/8/2N5/8/4K3 w - -", "c3d5", "e6d5", 1, 64, 0, 112, 0},
    {"RecaptureOfAPawn", "4k3/8/4p3/3p4/4P3/8/8/4K3 w - -", "e4d5", "e6d5", 1, 64, 0, 64, 0},
    {"NoneNearThePlyLimit", "4k3/8/8/8/8/8/8/R3K3 w - -", "", "a1a8", 62, 64, 1, 64, 0},
};

class Extension : public SearchTest, public testing::WithParamInterface<ExtensionCase> {};

TEST_P(Extension, Depth) {
    const ExtensionCase& c = GetParam();
    Position position = positionFrom(c.fields);
    worker().searchPositions[c.ply - 1] = position;
    if (*c.before) playMoves(position, c.before);
    worker().searchPositions[c.ply] = position;
    MoveList list;
    generateMoves(position, list);
    Move move = generatedMove(position, c.move);
    ASSERT_NE(move, 0u);
    worker().searchPositions[c.ply + 1] = position;
    ASSERT_EQ(makeMove(worker().searchPositions[c.ply + 1], move), 1);
    EXPECT_EQ(worker().extendedDepth(c.depth, c.ply, move, list.count, c.threat), c.expectedDepth);
    EXPECT_EQ(worker().searchPositions[c.ply + 1].extended, c.expectedExtended);
}

INSTANTIATE_TEST_SUITE_P(AlphaBeta, Extension, testing::ValuesIn(extensionCases),
                         caseName<ExtensionCase>);

// A beta cutoff by a quiet move feeds the history and the killers; one by a capture does not.
struct CutoffCase {
    const char* name;
    const char* fields;
    const char* cuttingMove;  // the move ordered first, which fails high
    int updates;
};
const CutoffCase cutoffCases[] = {
    {"QuietMove", "4k3/8/8/8/8/8/P7/4K3 w - -", "a2a3", 1},
    {"Capture", "4k3/8/8/8/8/1p6/P7/4K3 w - -", "a2b3", 0},
};

class Cutoff : public SearchTest, public testing::WithParamInterface<CutoffCase> {};

TEST_P(Cutoff, UpdatesKillersAndHistory) {
    const CutoffCase& c = GetParam();
    Position position = positionFrom(c.fields);
    const Move move = generatedMove(position, c.cuttingMove);
    // Killers of other positions, so that they do not change the order here
    const Move oldKillers[3] = {makeMoveValue(50, 42, 0, 0), makeMoveValue(51, 43, 0, 0),
                                makeMoveValue(52, 44, 0, 0)};
    std::copy(oldKillers, oldKillers + 3, worker().killerMoves[WHITE]);
    place(position, 1);
    // A window far below the position's value: the first move fails high at once
    int score = worker().alphaBetaSearch(-600000, -599999, ONE_PLY, 1);
    EXPECT_GE(score, -599999);
    EXPECT_EQ(worker().pvTable[1][0], move);
    const int slot = moveFrom(move) * 64 + moveTo(move);
    if (c.updates) {
        EXPECT_EQ(worker().historyTable[slot], ONE_PLY + 1);
        EXPECT_EQ(worker().killerMoves[WHITE][0], move);
        EXPECT_EQ(worker().killerMoves[WHITE][1], oldKillers[0]);
        EXPECT_EQ(worker().killerMoves[WHITE][2], oldKillers[1]);
    } else {
        EXPECT_EQ(worker().historyTable[slot], 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(worker().killerMoves[WHITE][i], oldKillers[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(AlphaBeta, Cutoff, testing::ValuesIn(cutoffCases), caseName<CutoffCase>);

// A root move that falls outside the window is reported as a bound instead of a line, once.
struct RootFailCase {
    const char* name;
    int iterationDepth;
    int alpha;
    int beta;
    int bound;      // the report's: -1 fail low, 1 fail high
    int keepsMove;  // whether the root's line keeps the move
};
const RootFailCase rootFailCases[] = {
    // A fail low returns after the first move, with no move for the line
    {"FailLowReturnsAfterTheFirstMove", 4, 5000, 5001, -1, 0},
    {"FailHighKeepsTheMove", 2, -5001, -5000, 1, 1},
};

class RootFail : public SearchTest, public testing::WithParamInterface<RootFailCase> {};

TEST_P(RootFail, ReportedAsABound) {
    const RootFailCase& c = GetParam();
    Position position = positionFrom(START_FIELDS);
    place(position, 0);
    worker().iterationDepth = c.iterationDepth;
    worker().startIteration = 1;
    manager().request.postThinking = 1;
    worker().rootAlpha = c.alpha;
    worker().rootBeta = c.beta;
    int score = worker().alphaBetaSearch(worker().rootAlpha, worker().rootBeta, 2 * ONE_PLY, 0);
    if (c.bound < 0)
        EXPECT_LE(score, c.alpha);
    else
        EXPECT_GE(score, c.beta);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].bound, c.bound);
    EXPECT_EQ(reports[0].completed, 0);
    EXPECT_EQ(reports[0].depth, c.iterationDepth);
    EXPECT_EQ(worker().pvTable[0][0] != 0, c.keepsMove != 0);
}

INSTANTIATE_TEST_SUITE_P(AlphaBeta, RootFail, testing::ValuesIn(rootFailCases),
                         caseName<RootFailCase>);

}  // namespace
