#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/captures.h"
#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "tests/board/boardTestSupport.h"

namespace {

struct ExchangeCase {
    const char* name;
    const char* fields;
    const char* from;
    const char* to;
    int expected;
};

const ExchangeCase exchangeCases[] = {
    {"RookTakesUndefendedPawn", "4k3/8/8/3p4/8/8/8/3RK3 w - -", "d1", "d5", 200},
    {"RookTakesPawnDefendedByPawn", "4k3/8/4p3/3p4/8/8/8/3RK3 w - -", "d1", "d5", -800},
    {"QueenBackedByRook", "4k3/8/4p3/3p4/3Q4/8/8/3RK3 w - -", "d4", "d5", 200},
    {"RookTakesRookDefendedOnce", "3rk3/8/8/3r4/8/8/8/3RK3 w - -", "d1", "d5", 0},
    {"PawnTakesKnightThenRookWins", "4k3/1b6/8/3n4/4P3/8/8/3RK3 w - -", "e4", "d5", 1020},
    {"RearRookJoinsByXRay", "4k3/8/2p1p3/3n4/4P3/8/3R4/3RK3 w - -", "e4", "d5", 600},
    {"WithoutTheRearRook", "4k3/8/2p1p3/3n4/4P3/8/3R4/4K3 w - -", "e4", "d5", -400},
    {"KingRecaptures", "4k3/8/8/3q4/8/8/3P4/4K3 b - -", "d5", "d2", -1600},
    {"KingCannotTakeDefendedPawn", "4k3/8/8/8/8/3p4/2p5/2K5 w - -", "c1", "c2", -19800},
    {"CapturerLeavesItsSquare", "3qk3/8/8/3r4/4P3/5B2/8/4K3 w - -", "e4", "d5", 2600},
    {"KnightUncoversNothing", "4k3/B7/1n6/3p4/5N2/8/8/4K3 w - -", "f4", "d5", -400},
    {"PromotionSquareCovered", "3r3k/4P3/8/8/8/8/8/4K3 w - -", "e7", "e8", -200},
    // A pawn next to the square that captures the other way hides the bishop behind it
    {"PawnFacingAwayBlocksBishop", "4k3/8/8/3n4/2p5/1b6/8/3RK3 w - -", "d1", "d5", 600},
    {"KingTwoStepsAwayIsNoDefender", "8/3k4/8/3p4/8/8/8/3QK3 w - -", "d1", "d5", 200},
    {"KingNextToTheSquareCaptures", "4k3/8/8/3n4/4K3/8/8/8 w - -", "e4", "d5", 600},
    // The bishop behind the queen joins once the queen has taken; the rook then takes the bishop
    {"RearBishopJoinsByXRay", "3rk3/8/4p3/3n4/2Q5/1B6/8/4K3 w - -", "c4", "d5", -1620},
    // Two knights a side: the capturing one is not counted again among the knights that follow
    {"KnightsOnBothSides", "4k3/8/1n3n2/3p4/8/2N1N3/8/4K3 w - -", "c3", "d5", -400},
};

class StaticExchange : public testing::TestWithParam<ExchangeCase> {};

TEST_P(StaticExchange, EstimatesTheGain) {
    const ExchangeCase& c = GetParam();
    Position position = positionFrom(c.fields);
    Position before = position;
    int from = squareAt(c.from);
    EXPECT_EQ(staticExchange(squareAt(c.to), position, position.squares[from].colour, from),
              c.expected);
    EXPECT_EQ(std::memcmp(&before, &position, sizeof position), 0) << "works on its own copy";
}

INSTANTIATE_TEST_SUITE_P(Captures, StaticExchange, testing::ValuesIn(exchangeCases),
                         caseName<ExchangeCase>);

// The candidates in generation order: every capture, losing ones too, and the pawns' advances to
// the last rank, each promotion to a queen only; the scores are the search's to give.
struct CandidateCase {
    const char* name;
    const char* fields;
    const char* captures;
};

const CandidateCase candidateCases[] = {
    {"LosingAndEvenCapturesToo", "3rk3/8/4p3/3p4/8/8/8/3RK3 w - -", "d1d5"},
    {"PawnsThenKnightsThenSlidersThenKing", "4k3/8/3p4/1r6/2P1N3/8/R2b4/4K3 w - -",
     "c4b5 e4d6 e4d2 a2d2 e1d2"},
    {"PromotionsAsQueenOnly", "1r2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q a7a8q"},
    {"BlackPawnsCaptureDownwards", "4k3/8/8/8/8/8/1p6/R3K3 b - -", "b2a1q b2b1q"},
    {"NoTenthQueen", "7r/6P1/8/7k/8/QQQ5/QQQ5/QQQ1K3 w - -", ""},
    {"EnPassantIsLeftOut", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", ""},
};

class GenerateCaptures : public testing::TestWithParam<CandidateCase> {};

TEST_P(GenerateCaptures, ListsTheCandidatesUnscored) {
    const CandidateCase& c = GetParam();
    MoveList list;
    generateCaptures(positionFrom(c.fields), list);
    std::string text;
    for (int i = 0; i < list.count; ++i) {
        if (i > 0) text += ' ';
        text += coordinateText(list.entries[i].move);
        EXPECT_EQ(list.entries[i].score, 0) << coordinateText(list.entries[i].move);
    }
    EXPECT_EQ(text, c.captures);
}

INSTANTIATE_TEST_SUITE_P(Captures, GenerateCaptures, testing::ValuesIn(candidateCases),
                         caseName<CandidateCase>);

TEST(MakeCapture, KeepsKeyAndRightsButUpdatesTheRest) {
    Position position = positionFrom("r3k3/8/8/3p4/8/8/8/R2QK3 w Qq -");
    Move capture = generatedMove(position, "d1d5");
    Position after = position;
    ASSERT_EQ(makeCapture(after, capture), 1);
    EXPECT_TRUE(after.key == position.key);
    EXPECT_EQ(after.castleRights, position.castleRights);
    EXPECT_EQ(after.sideToMove, BLACK);
    EXPECT_EQ(after.material, -(1000 + 1800 - 1000));
    EXPECT_EQ(after.pieceList[BLACK][PAWN].count, 0);
    EXPECT_EQ(after.pieceList[WHITE][QUEEN].squares[0], squareAt("d5"));
    EXPECT_EQ(after.lastMove, capture);
}

TEST(MakeCapture, PromotionAndEnPassant) {
    Position position = positionFrom("1r2k3/P7/8/3pP3/8/8/8/4K3 w - d6");
    Position promoted = position;
    makeCapture(promoted, generatedMove(position, "a7b8q"));
    EXPECT_EQ(promoted.squares[squareAt("b8")].piece, QUEEN);
    EXPECT_EQ(promoted.pieceCount[WHITE], 2);
    EXPECT_EQ(promoted.pieceCount[BLACK], 1);
    EXPECT_EQ(promoted.pieceList[WHITE][PAWN].count, 1);
    Position derived = promoted;
    derivePosition(derived);
    EXPECT_EQ(derived.material, promoted.material);

    Position enPassant = position;
    makeCapture(enPassant, generatedMove(position, "e5d6"));
    EXPECT_EQ(enPassant.squares[squareAt("d5")].piece, EMPTY);
    EXPECT_EQ(enPassant.pieceList[BLACK][PAWN].count, 0);
    EXPECT_EQ(enPassant.epSquare, 0);
}

// Positions with every kind of capture the quiescence search makes: a pawn taking, a pawn taken,
// en passant, promotion with and without a capture, by either side, and captures on rook homes.
const char* const captureFieldsList[] = {
    "1r2k3/P7/8/3pP3/8/8/8/4K3 w - d6",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "4k3/8/2p1p3/3n4/4P3/8/3R4/3RK3 w - -",
    "4k3/8/8/8/8/8/1p6/R3K3 b - -",
    "q3k3/pp6/8/8/2pP4/8/6p1/4K2R b K d3",
};

// The capture generator's moves, and the en-passant captures only the full generator has.
std::vector<Move> quiescenceMoves(const Position& position) {
    MoveList captures, all;
    generateCaptures(position, captures);
    generateMoves(position, all);
    std::vector<Move> moves;
    for (int i = 0; i < captures.count; ++i) moves.push_back(captures.entries[i].move);
    for (int i = 0; i < all.count; ++i)
        if (moveFlags(all.entries[i].move) & MOVE_EN_PASSANT) moves.push_back(all.entries[i].move);
    return moves;
}

// The quiescence search evaluates after makeCapture alone, so the pawn key must follow every kind
// of capture there: a pawn taking, a pawn taken, en passant, promotion with and without a capture.
TEST(MakeCapture, PawnKeyFollowsEveryCapture) {
    for (const char* fields : captureFieldsList) {
        Position position = positionFrom(fields);
        const std::vector<Move> moves = quiescenceMoves(position);
        ASSERT_FALSE(moves.empty()) << fields;
        for (Move move : moves) {
            Position after = position;
            makeCapture(after, move);
            Position derived = after;
            derivePosition(derived);
            EXPECT_TRUE(derived.pawnKey == after.pawnKey) << fields << " " << coordinateText(move);
        }
    }
}

// The light make changes the board exactly as makeMove does, piece lists in the same order (the
// generators walk them, so their order is the order of the moves below): only the key, the
// castling rights and the check flag are left to the full make.
TEST(MakeCapture, ChangesTheBoardAsMakeMoveDoes) {
    for (const char* fields : captureFieldsList) {
        Position position = positionFrom(fields);
        for (Move move : quiescenceMoves(position)) {
            Position made = position;
            if (!makeMove(made, move)) continue;
            Position light = position;
            ASSERT_EQ(makeCapture(light, move), 1);
            const std::string where = std::string(fields) + " " + coordinateText(move);
            EXPECT_EQ(std::memcmp(light.squares, made.squares, sizeof made.squares), 0) << where;
            for (int colour = BLACK; colour <= WHITE; ++colour) {
                EXPECT_EQ(light.pieceCount[colour], made.pieceCount[colour]) << where;
                for (int piece = PAWN; piece <= KING; ++piece) {
                    const PieceList& lightList = light.pieceList[colour][piece];
                    const PieceList& madeList = made.pieceList[colour][piece];
                    ASSERT_EQ(lightList.count, madeList.count) << where;
                    for (int i = 0; i < madeList.count; ++i)
                        EXPECT_EQ(lightList.squares[i], madeList.squares[i]) << where;
                }
            }
            EXPECT_EQ(light.material, made.material) << where;
            EXPECT_TRUE(light.pawnKey == made.pawnKey) << where;
            EXPECT_EQ(light.sideToMove, made.sideToMove) << where;
            EXPECT_EQ(light.halfmoveClock, made.halfmoveClock) << where;
            EXPECT_EQ(light.lastMove, made.lastMove) << where;
            EXPECT_TRUE(light.key == position.key) << where;
        }
    }
}

}  // namespace
