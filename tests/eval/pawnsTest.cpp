#include <gtest/gtest.h>

#include <cstring>

#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "tests/eval/evalTestSupport.h"

namespace {

// The cached pawn-structure score and the weakness of each wing (white king wing, white queen
// wing, black king wing, black queen wing)
struct PawnScoreCase {
    const char* name;
    const char* fields;
    int phase;
    int score;
    int wings[4];
};
const PawnScoreCase pawnScoreCases[] = {
    {"InitialPosition", START_FIELDS, 0, 0, {0, 0, 0, 0}},
    // Backward (8) and isolated (10), two marks on the queen wing
    {"BackwardIsolatedD2", "4k3/8/8/8/8/8/3P4/4K3 w - -", 0, -18, {0, 2, 0, 0}},
    // Each side's pawn is backward, isolated and contested: 22 and three marks apiece
    {"BlockedByPawnOnD3", "4k3/8/8/8/8/3p4/3P4/4K3 w - -", 0, 0, {0, 3, 0, 3}},
    {"ContestedFromC4", "4k3/8/8/8/2p5/8/3P4/4K3 w - -", 0, 0, {0, 3, 0, 3}},
    // c4 backward -8 (its passed bonus grows with the phase); d5 passed, protected by c4
    {"ProtectedPassedPawnOpening", "4k3/8/8/3P4/2P5/8/8/4K3 w - -", 0, 91, {0, 1, 0, 0}},
    {"ProtectedPassedPawnPhase2", "4k3/8/8/3P4/2P5/8/8/4K3 w - -", 2, 140, {0, 1, 0, 0}},
    {"ProtectedPassedPawnEndgame", "4k3/8/8/3P4/2P5/8/8/4K3 w - -", 3, 162, {0, 1, 0, 0}},
    // 5 + 10 square values, 2 side by side, 132 twice, 400 once for the connected pair
    {"ConnectedFarPassedWhite", "4k3/8/3PP3/8/8/8/8/4K3 w - -", 3, 681, {0, 0, 0, 0}},
    {"ConnectedFarPassedBlack", "4k3/8/8/8/8/3pp3/8/4K3 w - -", 3, -681, {0, 0, 0, 0}},
    // Three pairs of doubled pawns and three isolated backward pawns: nine marks
    {"TripledIsolatedAFile", "4k3/8/8/8/P7/P7/P7/4K3 w - -", 0, -63, {0, 9, 0, 0}},
    // Side by side 2 + 2 and three pawns of a wing at home in the endgame, 20
    {"HomeWingWhiteEndgame", "4k3/8/8/8/8/8/PPP5/4K3 w - -", 3, -16, {0, 0, 0, 0}},
    {"HomeWingBlackEndgame", "4k3/5ppp/8/8/8/8/8/4K3 w - -", 3, 4, {0, 0, 0, 0}},
    // Shield holes on g2, g3 and h2 (40) plus two isolated pawns (4 marks)
    {"ShieldHolesWhiteKingG1", "4k3/8/8/8/8/7P/5P2/6K1 w - -", 1, -17, {44, 0, 0, 0}},
    // Holes on b7, c7 and c6 (35) plus backward a7; b6 protected by a7
    {"ShieldHolesBlackKingB8", "1k6/p7/1p6/8/8/8/8/4K3 w - -", 0, -25, {0, 0, 0, 36}},
    // The endgame counts no shield holes
    {"NoShieldHolesInEndgame", "4k3/8/8/8/8/8/8/6K1 w - -", 3, 0, {0, 0, 0, 0}},
    {"BareKingOnGFileMiddlegame", "4k3/8/8/8/8/8/8/6K1 w - -", 1, 0, {60, 0, 0, 0}},
};
class PawnScore : public EvalTest, public testing::WithParamInterface<PawnScoreCase> {};
TEST_P(PawnScore, ScoreAndWingWeakness) {
    const PawnScoreCase& c = GetParam();
    Position position = evalPosition(c.fields, c.phase);
    PawnEntry entry;
    std::memset(&entry, 0xA5, sizeof entry);  // every field must be written
    EXPECT_EQ(evaluatePawns(position, entry), c.score);
    EXPECT_EQ(entry.pawnScore, c.score);
    for (int wing = 0; wing < 4; ++wing) EXPECT_EQ(entry.wingWeakness[wing], c.wings[wing]) << wing;
}
INSTANTIATE_TEST_SUITE_P(Pawns, PawnScore, testing::ValuesIn(pawnScoreCases),
                         caseName<PawnScoreCase>);

// The file sets and outposts that the piece terms read
struct PawnFilesCase {
    const char* name;
    const char* fields;
    int openFiles;
    int whiteHalfOpen;
    int blackHalfOpen;
    int whitePassed;
    int blackPassed;
    int whiteOutposts;
    int blackOutposts;
};
const PawnFilesCase pawnFilesCases[] = {
    {"InitialPosition", START_FIELDS, 0, 0, 0, 0, 0, 0, 0},
    // d6 is supported by e7, so the d-file is no longer half-open for white; e7 is backward
    {"HalfOpenOnlyWhileBackward", "4k3/4p3/3p4/8/8/8/8/4K3 w - -", 0xE7, 0xF7, 0xE7, 0, 0x18, 0, 0},
    // c4 makes d5 an outpost as long as no black pawn can reach the c- or e-file above it
    {"OutpostBehindPawn", "4k3/8/8/8/2P5/8/8/4K3 w - -", 0xFB, 0xFB, 0xFF, 0x04, 0, 0x02, 0},
    {"OutpostsBothSides", "4k3/8/8/4p3/2P5/8/8/4K3 w - -", 0xEB, 0xFB, 0xEF, 0x04, 0x10, 0x02,
     0x0A},
    {"OutpostAttackableFromE6", "4k3/8/4p3/8/2P5/8/8/4K3 w - -", 0xEB, 0xFB, 0xEF, 0x04, 0x10, 0,
     0},
};
class PawnFiles : public EvalTest, public testing::WithParamInterface<PawnFilesCase> {};
TEST_P(PawnFiles, SetsOfTheEntry) {
    const PawnFilesCase& c = GetParam();
    Position position = evalPosition(c.fields, 1);
    PawnEntry entry;
    std::memset(&entry, 0xA5, sizeof entry);
    evaluatePawns(position, entry);
    EXPECT_EQ(entry.openFiles, c.openFiles);
    EXPECT_EQ(entry.whiteHalfOpen, c.whiteHalfOpen);
    EXPECT_EQ(entry.blackHalfOpen, c.blackHalfOpen);
    EXPECT_EQ(entry.whitePassed, c.whitePassed);
    EXPECT_EQ(entry.blackPassed, c.blackPassed);
    EXPECT_EQ(entry.whiteOutposts, c.whiteOutposts);
    EXPECT_EQ(entry.blackOutposts, c.blackOutposts);
}
INSTANTIATE_TEST_SUITE_P(Pawns, PawnFiles, testing::ValuesIn(pawnFilesCases),
                         caseName<PawnFilesCase>);

// The passed-pawn terms that depend on the pieces, white's view
struct PassedCase {
    const char* name;
    const char* fields;
    int phase;
    int amount;
};
const PassedCase passedCases[] = {
    // Lone black king: 7 - 5 = 2 < distance to a8 + 2 gives 2 x 4 x 11 x 3
    {"LoneKingTooFar", "8/8/P1k5/8/8/8/8/4K3 w - -", 3, 264},
    {"LoneKingOnPromotionSquare", "k7/8/P7/8/8/8/8/4K3 w - -", 3, 0},
    {"LoneKingOneStepAway", "8/k7/P7/8/8/8/8/4K3 w - -", 3, 264},
    {"SideToMoveIgnored", "8/1k6/P7/8/8/8/8/4K3 b - -", 3, 264},
    // Rook behind the pawn -30; the king four files away earns (3 x 11 x 1) / 2 = 16
    {"RookBehindFarKing", "7k/8/8/3P4/8/8/3r4/7K w - -", 1, -14},
    {"RookBehindOpening", "7k/8/8/3P4/8/8/3r4/7K w - -", 0, -30},
    {"QueenAndRookBehind", "7k/8/8/3P4/8/8/3r4/3q3K w - -", 1, -29},
    {"RookInFrontNothing", "3r3k/8/8/3P4/8/8/8/7K w - -", 1, 16},
    // Black's pawn on e4: white rook behind it +30, white king four files away -33
    {"BlackPawnRookBehind", "k7/4R3/8/8/4p3/8/8/K7 w - -", 2, -3},
    {"BlackPawnLoneWhiteKing", "k7/8/8/8/8/7p/8/4K3 w - -", 3, -264},
};
class PassedTerms : public EvalTest, public testing::WithParamInterface<PassedCase> {};
TEST_P(PassedTerms, DependOnPiecesAndKings) {
    const PassedCase& c = GetParam();
    Position position = evalPosition(c.fields, c.phase);
    PawnEntry entry;
    evaluatePawns(position, entry);
    EXPECT_EQ(passedPawnTerms(position, entry), c.amount);
}
INSTANTIATE_TEST_SUITE_P(Pawns, PassedTerms, testing::ValuesIn(passedCases), caseName<PassedCase>);

class PawnCache : public EvalTest {};

TEST_F(PawnCache, PhasesHaveTheirOwnEntries) {
    Position position = evalPosition("4k3/8/8/3P4/2P5/8/8/4K3 w - -", 1);
    HashKey phase1 = pawnKey(position);
    int score1 = lookupPawnEntry(position).pawnScore;
    setPhaseTables(2);
    HashKey phase2 = pawnKey(position);
    EXPECT_FALSE(phase1 == phase2);
    EXPECT_EQ(lookupPawnEntry(position).pawnScore, 140);
    setPhaseTables(1);
    EXPECT_EQ(lookupPawnEntry(position).pawnScore, score1);
}

TEST_F(PawnCache, KeyIgnoresPiecesKingsAndSide) {
    Position a = evalPosition("4k3/8/8/3P4/2P5/8/8/4K3 w - -", 1);
    Position b = evalPosition("r2qk3/8/8/3P4/2P5/8/8/1N3K2 b - -", 1);
    EXPECT_TRUE(pawnKey(a) == pawnKey(b));
    Position c = evalPosition("4k3/8/8/3P4/3P4/8/8/4K3 w - -", 1);
    EXPECT_FALSE(pawnKey(a) == pawnKey(c));
}

TEST_F(PawnCache, ShieldHolesBelongToThePositionThatFilledTheEntry) {
    // Same pawns, king on g1 (three holes, 60) and then on c1 (a2 b2 c2 in place, none)
    Position kingSide = evalPosition("4k3/8/8/8/8/8/PPP5/6K1 w - -", 1);
    Position queenSide = positionFrom("4k3/8/8/8/8/8/PPP5/2K5 w - -");
    EXPECT_EQ(lookupPawnEntry(kingSide).wingWeakness[WHITE_KING_WING], 60);
    const PawnEntry& reused = lookupPawnEntry(queenSide);
    EXPECT_EQ(reused.wingWeakness[WHITE_KING_WING], 60);
    int withReused = evaluate(queenSide);
    clearPawnCache();
    EXPECT_EQ(lookupPawnEntry(queenSide).wingWeakness[WHITE_KING_WING], 0);
    // The uncastled king pays for both wings, so the borrowed holes cost white 60
    EXPECT_EQ(evaluate(queenSide) - withReused, 60);
}

TEST_F(PawnCache, ConsumersLeaveTheEntryAlone) {
    Position position =
        evalPosition("r1bq1rk1/pp3ppp/2n5/3N4/2P5/8/PP3PPP/R2Q1RK1 w - -", NATURAL_PHASE);
    position.hasCastled[WHITE] = position.hasCastled[BLACK] = 1;
    int first = evaluate(position);
    PawnEntry before = lookupPawnEntry(position);
    EXPECT_EQ(evaluate(position), first);
    PawnEntry after = lookupPawnEntry(position);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
}

TEST_F(PawnCache, EvaluationWithoutTablesComputesEveryTime) {
    Position position = evalPosition("r5k1/5ppp/8/3P4/8/8/5PPP/1R4K1 w - -", 2);
    int cached = evaluate(position);
    PawnEntry* const cache = pawnCache;
    pawnCache = nullptr;
    EXPECT_EQ(evaluate(position), cached);
    EXPECT_EQ(evaluate(position), cached);
    pawnCache = cache;
}

}  // namespace
