/*
 * Checks the capture-only search at the end of a line: when it settles for the static evaluation,
 * when it tries captures, and what it leaves in the principal variation and the node count. Each
 * test places a position at a ply, takes the evaluation of that stored position as the stand-pat
 * score, and calls the search on the same ply with a chosen window.
 */
#include <gtest/gtest.h>

#include "board/makeMove.h"
#include "tests/search/searchTestSupport.h"

namespace {

class Quiescence : public SearchTest {};

TEST_F(Quiescence, StandPatAtBetaReturnsWithoutMoves) {
    // White can take a free rook, but standing pat already reaches beta
    Position position = positionFrom("4k3/8/8/3r4/8/8/8/3QK3 w - -");
    place(position, 0);
    const int standPat = evaluate(worker().searchPositions[0]);
    // A move planted beforehand, so that the 0 expected below proves the search clears its line
    // even when it returns at once.
    worker().pvTable[0][0] = generatedMove(position, "d1d5");
    // Beta equals the stand-pat score, so reaching it is enough for the cutoff.
    EXPECT_EQ(worker().quiescenceSearch(0, -MATE_SCORE, standPat), standPat);
    EXPECT_EQ(worker().pvTable[0][0], 0u);
    EXPECT_EQ(worker().nodeCount, 0);
}

TEST_F(Quiescence, QuietPositionReturnsAlphaOrStandPat) {
    Position position = positionFrom(START_FIELDS);
    place(position, 0);
    const int standPat = evaluate(worker().searchPositions[0]);
    EXPECT_EQ(worker().quiescenceSearch(0, -MATE_SCORE, MATE_SCORE), standPat);
    EXPECT_EQ(worker().pvTable[0][0], 0u);
    // With alpha 50 above the evaluation and no capture to try, the result is alpha itself, not
    // the lower stand-pat score.
    EXPECT_EQ(worker().quiescenceSearch(0, standPat + 50, MATE_SCORE), standPat + 50);
    EXPECT_EQ(worker().pvTable[0][0], 0u);
}

TEST_F(Quiescence, WinningCaptureIsSearchedAndRecorded) {
    Position position = positionFrom("4k3/8/8/3r4/8/8/8/3QK3 w - -");
    place(position, 0);
    const int standPat = evaluate(worker().searchPositions[0]);
    int score = worker().quiescenceSearch(0, -MATE_SCORE, MATE_SCORE);
    EXPECT_GT(score, standPat + 600);
    EXPECT_EQ(worker().pvTable[0][0], generatedMove(position, "d1d5"));
    // A 0 ends the line, which is just the one capture.
    EXPECT_EQ(worker().pvTable[0][1], 0u);
    EXPECT_GT(worker().nodeCount, 0);
}

TEST_F(Quiescence, EvenExchangeIsNotSearched) {
    // Rook takes a rook that is defended once: exchange value 0
    Position position = positionFrom("3rk3/8/8/3r4/8/8/8/3RK3 w - -");
    place(position, 0);
    const int standPat = evaluate(worker().searchPositions[0]);
    EXPECT_EQ(worker().quiescenceSearch(0, standPat, MATE_SCORE), standPat);
    // The score alone would prove little, since a capture tried and found no better would also
    // return standPat. The node count of 0 shows that it was left out.
    EXPECT_EQ(worker().nodeCount, 0);
}

TEST_F(Quiescence, CaptureOfTheKingRefutesTheLineBefore) {
    // The bishop on e7 is pinned; taking the knight leaves the king to the rook
    Position position = positionFrom("4k3/4b3/8/2N5/8/8/8/4RK2 b - -");
    place(position, 0);
    Move pinnedCapture = generatedMove(position, "e7c5");
    // Ply 1 is built by hand, as the search would reach it after the pinned bishop's capture, with
    // White to move and the black king open to the rook.
    worker().searchPositions[1] = worker().searchPositions[0];
    makeCapture(worker().searchPositions[1], pinnedCapture);
    EXPECT_EQ(worker().quiescenceSearch(1, -MATE_SCORE, MATE_SCORE), KING_CAPTURE_SCORE);

    // Reset so that the count checked at the end belongs to the search from ply 0 alone.
    worker().nodeCount = 0;
    const int standPat = evaluate(worker().searchPositions[0]);
    EXPECT_EQ(worker().quiescenceSearch(0, -MATE_SCORE, MATE_SCORE), standPat);
    EXPECT_EQ(worker().pvTable[0][0], 0u);
    EXPECT_GT(worker().nodeCount, 1);  // the capture was tried and refuted
}

TEST_F(Quiescence, PlyLimitReturnsStandPat) {
    Position position = positionFrom("4k3/8/8/3r4/8/8/8/3QK3 w - -");
    // The free rook would be taken at a lower ply, so only the limit explains the stand-pat
    // result. Positions and lines need a slot at index MAX_PLY itself, as the search reads and
    // clears them there.
    place(position, MAX_PLY);
    const int standPat = evaluate(worker().searchPositions[MAX_PLY]);
    EXPECT_EQ(worker().quiescenceSearch(MAX_PLY, -MATE_SCORE, MATE_SCORE), standPat);
    EXPECT_EQ(worker().pvTable[MAX_PLY][0], 0u);
    EXPECT_EQ(worker().nodeCount, 0);
}

}  // namespace
