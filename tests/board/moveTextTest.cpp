/*
 * Tests both directions between moves and written text: parseMove finds the move a text means,
 * formatMove writes a move in short notation. Expected moves are given in coordinate form and
 * looked up among the generated ones, so the parsed value has to match in every field. A round
 * trip over busy positions joins the two directions. The remaining tests cover isLegalMove, which
 * guards moves kept from elsewhere, and formatMove on values that are no move of the position.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "tests/board/boardTestSupport.h"

namespace {

const char* const TWO_KNIGHTS = "4k3/8/8/8/8/5N2/8/1N2K3 w - -";     // b1 and f3 reach d2
const char* const PINNED_KNIGHT = "k3r3/8/8/8/8/1N6/4N3/4K3 w - -";  // e2 pinned, b3 free
const char* const PROMOTION = "7k/4P3/8/8/8/8/8/4K3 w - -";
const char* const CASTLING = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -";
const char* const CASTLING_BLACK = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -";
const char* const ROOK_ON_E1 = "k7/8/8/8/8/8/8/K3R3 w - -";
const char* const SCHOLAR = "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -";
const char* const EN_PASSANT = "4k3/8/8/3pP3/8/8/8/4K3 w - d6";
const char* const THREE_QUEENS = "4k3/8/8/8/6Q1/8/8/Q2QK3 w - -";  // a1, d1 and g4 reach d4

struct ParseCase {
    const char* name;
    const char* fields;
    const char* text;
    const char* expected;  // coordinate form, or "" for no move
    int flags;             // flags byte of the expected move
};

// An empty expectation means the text is refused, for being unreachable, malformed or ambiguous.
// Only legal rivals make a text ambiguous: Nd4 means b3d4 because the knight on e2 is pinned. Some
// forms need the origin square, so Pe4 and Qxf7# are refused while Pe2e4 and Qh5xf7# are read.
// After coordinates only a lower-case letter picks the promotion piece: e7e8n gives a knight,
// e7e8N a queen. O-O stands for the squares e1g1, so with a rook on e1 it yields a plain rook move
// with no flags.
const ParseCase parseCases[] = {
    {"CoordinateDoubleStep", START_FIELDS, "e2e4", "e2e4", MOVE_PAWN | MOVE_DOUBLE_STEP},
    {"PawnTargetOnly", START_FIELDS, "e4", "e2e4", MOVE_PAWN | MOVE_DOUBLE_STEP},
    {"CoordinateWithDash", START_FIELDS, "e2-e4", "e2e4", MOVE_PAWN | MOVE_DOUBLE_STEP},
    {"KnightAlgebraic", START_FIELDS, "Nf3", "g1f3", 0},
    {"KnightWithOrigin", START_FIELDS, "Ng1f3", "g1f3", 0},
    {"KnightCoordinate", START_FIELDS, "g1f3", "g1f3", 0},
    {"PawnLetterWithoutOrigin", START_FIELDS, "Pe4", "", 0},
    {"PawnLetterWithOrigin", START_FIELDS, "Pe2e4", "e2e4", MOVE_PAWN | MOVE_DOUBLE_STEP},
    {"LowerCasePieceLetter", START_FIELDS, "nf3", "", 0},
    {"UnreachableTarget", START_FIELDS, "e2e5", "", 0},
    {"CastlingLikeWord", START_FIELDS, "Oops", "", 0},
    {"EmptyText", START_FIELDS, "", "", 0},
    {"LongGarbage", START_FIELDS, "e2e4e2e4e2e4e2e4e2e4e2e4e2e4e2e4e2e4e2e4zzzzzzzz", "", 0},
    {"AmbiguousKnights", TWO_KNIGHTS, "Nd2", "", 0},
    {"OriginFilePicks", TWO_KNIGHTS, "Nbd2", "b1d2", 0},
    {"OriginRankPicks", TWO_KNIGHTS, "N1d2", "b1d2", 0},
    {"PinnedRivalIgnored", PINNED_KNIGHT, "Nd4", "b3d4", 0},
    {"PinnedKnightRefused", PINNED_KNIGHT, "Ne2d4", "", 0},
    {"CoordinatePromotionDefaultsToQueen", PROMOTION, "e7e8", "e7e8q", MOVE_PAWN | MOVE_PROMOTION},
    {"TargetPromotionDefaultsToQueen", PROMOTION, "e8", "e7e8q", MOVE_PAWN | MOVE_PROMOTION},
    {"CoordinateKnightPromotion", PROMOTION, "e7e8n", "e7e8n", MOVE_PAWN | MOVE_PROMOTION},
    {"EqualsKnightPromotion", PROMOTION, "e8=N", "e7e8n", MOVE_PAWN | MOVE_PROMOTION},
    {"UpperCaseAfterCoordinateIsQueen", PROMOTION, "e7e8N", "e7e8q", MOVE_PAWN | MOVE_PROMOTION},
    {"KingSideCastling", CASTLING, "O-O", "e1g1", MOVE_CASTLE},
    {"KingSideZeros", CASTLING, "0-0", "e1g1", MOVE_CASTLE},
    {"KingSideLowerCaseCheck", CASTLING, "o-o+", "e1g1", MOVE_CASTLE},
    {"QueenSideZerosCheck", CASTLING, "0-0-0+", "e1c1", MOVE_CASTLE},
    {"QueenSideLetters", CASTLING, "O-O-O", "e1c1", MOVE_CASTLE},
    {"CastlingWithTrailingText", CASTLING, "O-O-O#", "", 0},
    {"BlackCastlesOnEighthRank", CASTLING_BLACK, "O-O", "e8g8", MOVE_CASTLE},
    {"CastlingTextMovesRookFromE1", ROOK_ON_E1, "O-O", "e1g1", 0},
    {"MateSignWithoutOrigin", SCHOLAR, "Qxf7#", "", 0},
    {"MateSignWithOrigin", SCHOLAR, "Qh5xf7#", "h5f7", MOVE_CAPTURE},
    {"CheckSignAccepted", SCHOLAR, "Qxf7+", "h5f7", MOVE_CAPTURE},
    {"AnnotationWithoutOrigin", SCHOLAR, "Qxf7!", "", 0},
    {"EnPassantCapture", EN_PASSANT, "exd6", "e5d6", MOVE_PAWN | MOVE_CAPTURE | MOVE_EN_PASSANT},
    {"ThreeCandidatesAmbiguous", THREE_QUEENS, "Qd4", "", 0},
    {"ThreeCandidatesOriginPicks", THREE_QUEENS, "Qa1d4", "a1d4", 0},
};

class ParseMove : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseMove, FindsTheGeneratedMove) {
    const ParseCase& c = GetParam();
    Position position = positionFrom(c.fields);
    Move move = parseMove(position, c.text);
    // Returns early because there is no expected move to look up or compare flags with.
    if (c.expected[0] == '\0') {
        EXPECT_EQ(move, 0u) << coordinateText(move);
        return;
    }
    ASSERT_NE(move, 0u);
    EXPECT_EQ(coordinateText(move), c.expected);
    EXPECT_EQ(moveFlags(move), c.flags);
    // The result is the generated move itself, promotion field and all.
    EXPECT_EQ(move, generatedMove(position, c.expected));
}

INSTANTIATE_TEST_SUITE_P(MoveText, ParseMove, testing::ValuesIn(parseCases), caseName<ParseCase>);

struct FormatCase {
    const char* name;
    const char* fields;
    const char* move;  // coordinate form of a generated move
    const char* expected;
};

// A rival that reaches the same square adds the origin file, and one on the same file adds the
// rank as well: knights on e1 and e5 give Ne1f3, rooks on a1 and h1 give Rad1. Unlike in parsing,
// a pinned rival still counts, hence Nbd4. The mate sign takes the place of the check sign, and
// stalemate gets neither.
const FormatCase formatCases[] = {
    {"PawnPush", START_FIELDS, "e2e4", "e4"},
    {"Knight", START_FIELDS, "g1f3", "Nf3"},
    {"RivalWritesFile", TWO_KNIGHTS, "b1d2", "Nbd2"},
    {"RivalOnSameFileWritesFileAndRank", "4k3/8/8/4N3/8/8/8/K3N3 w - -", "e1f3", "Ne1f3"},
    {"RivalOnSameRankWritesFileOnly", "4k3/8/8/8/8/8/4K3/R6R w - -", "a1d1", "Rad1"},
    {"PinnedRivalStillCounts", PINNED_KNIGHT, "b3d4", "Nbd4"},
    {"EnPassant", EN_PASSANT, "e5d6", "exd6"},
    {"WhiteKingSide", CASTLING, "e1g1", "O-O"},
    {"BlackQueenSide", CASTLING_BLACK, "e8c8", "O-O-O"},
    {"PromotionCaptureCheck", "4r2k/3P4/8/8/8/8/8/4K3 w - -", "d7e8q", "dxe8=Q+"},
    {"UnderPromotion", PROMOTION, "e7e8n", "e8=N"},
    {"Mate", SCHOLAR, "h5f7", "Qxf7#"},
    {"StalemateGetsNoSign", "k7/8/8/8/3Q4/8/8/4K3 w - -", "d4b6", "Qb6"},
    {"KingCapture", "4k3/8/8/8/8/8/3p4/4K3 w - -", "e1d2", "Kxd2"},
};

class FormatMove : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatMove, WritesTheProgramsNotation) {
    const FormatCase& c = GetParam();
    Position position = positionFrom(c.fields);
    Move move = generatedMove(position, c.move);
    ASSERT_NE(move, 0u) << c.move;
    // The longest texts, such as dxe8=Q+, have seven characters, so eight bytes just hold them
    // with the terminator.
    char text[8];
    formatMove(position, move, text);
    EXPECT_STREQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(MoveText, FormatMove, testing::ValuesIn(formatCases),
                         caseName<FormatCase>);

// Every text written is read back as the same move, except the ones ending in the mate sign.
TEST(MoveTextRoundTrip, EveryMoveOfBusyPositionsReadsBack) {
    const char* const positions[] = {
        START_FIELDS,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "4k3/8/8/Q7/8/8/8/Q2QK3 w - -",
    };
    for (const char* fields : positions) {
        Position position = positionFrom(fields);
        MoveList list;
        generateMoves(position, list);
        for (int i = 0; i < list.count; ++i) {
            Move move = list.entries[i].move;
            Position copy = position;
            // Illegal moves are left out because parseMove refuses them, as PinnedKnightRefused
            // shows.
            if (!makeMove(copy, move)) continue;
            char text[8];
            formatMove(position, move, text);
            // A text with the mate sign is read only with its full origin square, which formatMove
            // leaves out when there is no need for it.
            if (std::string(text).back() == '#') continue;
            EXPECT_EQ(parseMove(position, text), move) << fields << " " << text;
        }
    }
}

// A kept move (a hint, a ponder result) is offered only when the position allows it fully.
TEST(IsLegalMove, GeneratedIsNotEnough) {
    Position position = positionFrom(PINNED_KNIGHT);
    // The knight on e2 shields the king from the rook on e8. Its move is on the generated list,
    // yet playing it would expose the king, so the two questions get different answers.
    const Move pinned = generatedMove(position, "e2c3");
    ASSERT_NE(pinned, 0);
    EXPECT_EQ(isGeneratedMove(position, pinned), 1);
    EXPECT_EQ(isLegalMove(position, pinned), 0);
    EXPECT_EQ(isLegalMove(position, generatedMove(position, "b3c5")), 1);
    // A move of another position, and no move at all
    EXPECT_EQ(isLegalMove(position, generatedMove(positionFrom(START_FIELDS), "g1f3")), 0);
    EXPECT_EQ(isLegalMove(position, 0), 0);
}

// Values that are no move of the position give some text and never read outside the board.
TEST(MoveTextRoundTrip, FormatOfNoMoveStaysInBuffer) {
    Position position = positionFrom(START_FIELDS);
    char text[8];
    formatMove(position, 0, text);
    EXPECT_LT(std::string(text).size(), 8u);
    // Runs from the last square to the first with both remaining fields at 255, far from any real
    // flag or piece combination. The text still has to leave room for the terminator in eight
    // bytes.
    formatMove(position, makeMoveValue(63, 0, 0xFF, 0xFF), text);
    EXPECT_LT(std::string(text).size(), 8u);
}

}  // namespace
