#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "search/moveOrdering.h"
#include "tests/board/boardTestSupport.h"

namespace {

// The ordering scores read the search's tables; every test starts and ends with them empty.
class MoveOrderingState : public testing::Test {
protected:
    void SetUp() override { clearOrdering(); }
    void TearDown() override { clearOrdering(); }
    static void clearOrdering() {
        hashMove = 0;
        std::memset(killerMoves, 0, sizeof killerMoves);
        std::memset(historyTable, 0, sizeof historyTable);
    }
    static std::string listText(const MoveList& list) {
        std::string text;
        for (int i = 0; i < list.count; ++i) {
            if (i > 0) text += ' ';
            text +=
                coordinateText(list.entries[i].move) + ":" + std::to_string(list.entries[i].score);
        }
        return text;
    }
    static const ScoredMove* find(const MoveList& list, const std::string& text) {
        for (int i = 0; i < list.count; ++i)
            if (coordinateText(list.entries[i].move) == text) return &list.entries[i];
        return nullptr;
    }
};

using GenerateMoves = MoveOrderingState;

TEST_F(GenerateMoves, InitialPositionInOrder) {
    MoveList list;
    generateMoves(positionFrom(START_FIELDS), list);
    EXPECT_EQ(listText(list),
              "a2a3:0 a2a4:0 b2b3:0 b2b4:0 c2c3:0 c2c4:0 d2d3:0 d2d4:0 e2e3:0 e2e4:0 f2f3:0 "
              "f2f4:0 g2g3:0 g2g4:0 h2h3:0 h2h4:0 b1c3:0 b1a3:0 g1h3:0 g1f3:0 e1g1:0 e1c1:0");
    EXPECT_EQ(moveFlags(list.entries[1].move), MOVE_PAWN | MOVE_DOUBLE_STEP);
    EXPECT_EQ(moveFlags(list.entries[20].move), MOVE_CASTLE);
}

TEST_F(GenerateMoves, BlackPawnsMirrorWhite) {
    Position position = positionFrom("7k/p7/8/8/8/8/3p4/2R1R2K b - -");
    MoveList list;
    generateMoves(position, list);
    list.count = 14;  // the pawn moves
    EXPECT_EQ(listText(list),
              "d2d1q:1333332 d2d1r:666716 d2d1b:666706 d2d1n:666696 "
              "d2c1q:1333332 d2c1r:666716 d2c1b:666706 d2c1n:666696 "
              "d2e1q:1333332 d2e1r:666716 d2e1b:666706 d2e1n:666696 a7a6:0 a7a5:0");
    EXPECT_EQ(moveFlags(list.entries[4].move), MOVE_PAWN | MOVE_PROMOTION | MOVE_CAPTURE);
}

TEST_F(GenerateMoves, CheckEvasionsWithScores) {
    Position position = positionFrom("1k6/8/2B5/8/8/5n2/8/R3K2R w KQ -");
    ASSERT_EQ(position.inCheck, 1);
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(listText(list), "c6f3:667189 e1e2:0 e1f2:0 e1d1:0 e1f1:0 e1c1:0");
    Position trial = position;
    EXPECT_EQ(makeMove(trial, list.entries[5].move), 0) << "castling out of check";
}

TEST_F(GenerateMoves, BlockAndCaptureEndASliderCheck) {
    Position position = positionFrom("4k3/8/8/8/8/8/8/r3K2N w - -");
    MoveList list;
    generateMoves(position, list);
    // The rook on a1 checks along the rank: only king steps off the rank remain
    EXPECT_EQ(listText(list), "e1d2:0 e1e2:0 e1f2:0");
    Position withBlocker = positionFrom("4k3/8/8/8/8/1N6/8/r3K3 w - -");
    generateMoves(withBlocker, list);
    EXPECT_EQ(listText(list), "b3c1:0 b3a1:667591 e1d2:0 e1e2:0 e1f2:0")
        << "knight capture and block come before the king";
}

TEST_F(GenerateMoves, EnPassantOnlyOntoTheSquare) {
    Position position = positionFrom("4k3/8/8/2pPp3/8/8/8/4K3 w - e6");
    MoveList list;
    generateMoves(position, list);
    const ScoredMove* enPassant = find(list, "d5e6");
    ASSERT_NE(enPassant, nullptr);
    EXPECT_EQ(moveFlags(enPassant->move), MOVE_PAWN | MOVE_CAPTURE | MOVE_EN_PASSANT);
    EXPECT_EQ(find(list, "d5c6"), nullptr);
    Position played = position;
    ASSERT_EQ(makeMove(played, enPassant->move), 1);
    EXPECT_EQ(played.squares[squareAt("e5")].piece, EMPTY);
    EXPECT_EQ(played.material, 0) << "a pawn each side; black to move";
}

struct PromotionCase {
    const char* name;
    const char* fields;
    const char* move;
    int flags;
};

const PromotionCase promotionCases[] = {
    {"Advance", "3r3k/4P3/8/8/8/8/8/K7 w - -", "e7e8", MOVE_PAWN | MOVE_PROMOTION},
    {"Capture", "3r3k/4P3/8/8/8/8/8/K7 w - -", "e7d8", MOVE_PAWN | MOVE_PROMOTION | MOVE_CAPTURE},
    {"BlackAdvance", "7k/8/8/8/8/8/4p3/K2R4 b - -", "e2e1", MOVE_PAWN | MOVE_PROMOTION},
};

class Promotion : public MoveOrderingState, public testing::WithParamInterface<PromotionCase> {};

TEST_P(Promotion, FourEntriesQueenFirst) {
    const PromotionCase& c = GetParam();
    Position position = positionFrom(c.fields);
    std::string move = c.move;
    // The hash move as the generator first writes the entry, before it becomes a promotion
    hashMove = makeMoveValue(squareAt(move.substr(0, 2)), squareAt(move.substr(2, 2)),
                             c.flags & ~MOVE_PROMOTION, 0);
    MoveList list;
    generateMoves(position, list);
    const char pieces[] = "qrbn";
    const int scores[] = {1333332, 666716, 666706, 666696};
    const ScoredMove* first = find(list, move + "q");
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 4; ++i) {
        const ScoredMove& entry = first[i];
        EXPECT_EQ(coordinateText(entry.move), move + pieces[i]);
        EXPECT_EQ(moveFlags(entry.move), c.flags);
        EXPECT_EQ(entry.score, scores[i]) << "no capture or hash-move score on a promotion";
    }
}

INSTANTIATE_TEST_SUITE_P(GenerateMoves, Promotion, testing::ValuesIn(promotionCases),
                         caseName<PromotionCase>);

TEST_F(GenerateMoves, LosingCaptureScoresLikeAQuietMove) {
    Position position = positionFrom("4k3/4p3/3p4/8/8/8/8/3RK3 w - -");
    Move capture = generatedMove(position, "d1d6");
    ASSERT_NE(capture, 0u);
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "d1d6")->score, 0);

    historyTable[squareAt("d1") * 64 + squareAt("d6")] = 57;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "d1d6")->score, 57);

    killerMoves[WHITE][1] = capture;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "d1d6")->score, 266666);

    hashMove = capture;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "d1d6")->score, 266666 + 3333330);
}

TEST_F(GenerateMoves, KillersByRankAndOnlyForTheirSide) {
    Position position = positionFrom(START_FIELDS);
    killerMoves[WHITE][0] = generatedMove(position, "g1f3");
    killerMoves[WHITE][2] = generatedMove(position, "e2e4");
    killerMoves[BLACK][0] = generatedMove(position, "d2d4");  // another side's killer
    killerMoves[WHITE][1] = makeMoveValue(squareAt("b1"), squareAt("c3"), MOVE_CAPTURE, 0);
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "g1f3")->score, 399999);
    EXPECT_EQ(find(list, "e2e4")->score, 133333);
    EXPECT_EQ(find(list, "d2d4")->score, 0);
    EXPECT_EQ(find(list, "b1c3")->score, 0) << "moves match as whole values, flags included";
}

struct CaptureScoreCase {
    const char* name;
    const char* fields;
    const char* move;
    int score;
};

const CaptureScoreCase captureScoreCases[] = {
    {"PawnTakesKnight", "4k3/8/8/3n4/4P3/8/8/4K3 w - -", "e4d5", 600 - 25 + 666666},
    {"QueenTakesUndefendedPawn", "4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 200 - 225 + 666666},
    {"QueenTakesDefendedPawn", "4k3/4p3/3p4/8/8/8/8/3QK3 w - -", "d1d6", 0},
    {"KingTakesUndefendedPawn", "4k3/8/8/8/8/8/3p4/4K3 w - -", "e1d2", 200 - 2500 + 666666},
    {"KingTakesDefendedPawn", "4k3/8/8/8/8/3p4/2p5/2K5 w - -", "c1c2", 0},
    {"EnPassantIsExchanged", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 0 - 25 + 666666},
};

class CaptureScore : public MoveOrderingState,
                     public testing::WithParamInterface<CaptureScoreCase> {};

TEST_P(CaptureScore, WinningOrHoldingCapturesFirst) {
    const CaptureScoreCase& c = GetParam();
    MoveList list;
    generateMoves(positionFrom(c.fields), list);
    const ScoredMove* entry = find(list, c.move);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, c.score);
}

INSTANTIATE_TEST_SUITE_P(GenerateMoves, CaptureScore, testing::ValuesIn(captureScoreCases),
                         caseName<CaptureScoreCase>);

TEST_F(GenerateMoves, HashMoveBonusOnTopOfCaptureScore) {
    Position position = positionFrom("4k3/8/8/3n4/4P3/8/8/4K3 w - -");
    hashMove = generatedMove(position, "e4d5");
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "e4d5")->score, 600 - 25 + 666666 + 3333330);
    EXPECT_EQ(find(list, "e4e5")->score, 0);
}

// The most crowded hand-made boards a search for them found stay near 220 entries. This one has
// 213 pseudo-legal moves by an independent count, less the 11 queen promotions withheld because
// white already has nine queens.
TEST_F(GenerateMoves, CrowdedBoardStaysInsideTheList) {
    Position position =
        positionFrom("1r1r1r1r/P1P1P1P1/BkBNQQQ1/N1R4R/1B4Q1/R3Q3/1Q5Q/1K1QNQ2 w - -");
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(list.count, 213 - 11);
    EXPECT_LE(list.count, MAX_MOVES);
}

TEST_F(GenerateMoves, NoTenthQueenFromPromotion) {
    Position position = positionFrom("8/6P1/8/7k/8/QQQ5/QQQ5/QQQ1K3 w - -");
    MoveList list;
    generateMoves(position, list);
    EXPECT_EQ(find(list, "g7g8q"), nullptr);
    ASSERT_NE(find(list, "g7g8r"), nullptr);
    ASSERT_NE(find(list, "g7g8n"), nullptr);
    Position played = position;
    EXPECT_EQ(makeMove(played, find(list, "g7g8r")->move), 1);
    EXPECT_EQ(played.pieceList[WHITE][ROOK].count, 1);
    EXPECT_EQ(played.pieceList[WHITE][QUEEN].count, 9);
}

}  // namespace
