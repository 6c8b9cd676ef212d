/*
 * Plays single moves and short lines on small boards and compares the resulting position with
 * hand-written answers: legality, check, en-passant square, castling rights, list order and mate.
 * Moves are mostly looked up among the generated ones first, because the generator also lists
 * moves that makeMove then refuses. positionIsConsistent and a fresh derivePosition serve as
 * second opinions on the state that makeMove updates step by step. The last group checks that
 * keysAfterMove, which gets only the position before the move, predicts the keys makeMove arrives
 * at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "tests/board/boardTestSupport.h"

namespace {

struct LegalityCase {
    const char* name;
    const char* fields;
    const char* move;
    int legal;
};

// Every move here has to be generated, even the refused ones: castling over an occupied or
// attacked square is listed and turned down only by makeMove. For castling only the king's path
// counts, so an attacked b1 or h1 does no harm while an attacked d1 does. En passant takes two
// pawns off the board's lines at once: with the king on a5 and a rook on h5, b5xc6 empties both b5
// and c5 and exposes the king, though neither pawn was pinned by itself.
const LegalityCase legalityCases[] = {
    {"PinnedBishopLeavesTheLine", "4r1k1/8/8/8/8/8/4B3/4K3 w - -", "e2d3", 0},
    {"PinnedRookStaysOnTheLine", "4r1k1/8/8/8/8/8/4R3/4K3 w - -", "e2e3", 1},
    {"PinnedRookCapturesThePinner", "4r1k1/8/8/8/8/8/4R3/4K3 w - -", "e2e8", 1},
    {"DiagonalPin", "6k1/8/8/8/7b/8/5N2/4K3 w - -", "f2d3", 0},
    {"KingStepsIntoAttack", "4k3/8/8/8/8/8/3r4/7K w - -", "h1h2", 0},
    {"KingStepsBesideTheEnemyKing", "8/8/8/8/8/2k5/8/K7 w - -", "a1b2", 0},
    {"CastleThroughAttackedF1", "4kr2/8/8/8/8/8/8/4K2R w K -", "e1g1", 0},
    {"CastleOntoAttackedG1", "4k1r1/8/8/8/8/8/8/4K2R w K -", "e1g1", 0},
    {"CastleWithAttackedRook", "4k2r/8/8/8/8/8/8/4K2R w K -", "e1g1", 1},
    {"CastleWithAttackedB1", "1r2k3/8/8/8/8/8/8/R3K3 w Q -", "e1c1", 1},
    {"CastleThroughAttackedD1", "3rk3/8/8/8/8/8/8/R3K3 w Q -", "e1c1", 0},
    {"CastleOntoAttackedC1", "2r1k3/8/8/8/8/8/8/R3K3 w Q -", "e1c1", 0},
    {"CastleWithOccupiedB1", "4k3/8/8/8/8/8/8/RN2K3 w Q -", "e1c1", 0},
    {"CastleWithOccupiedF1", "4k3/8/8/8/8/8/8/4KB1R w K -", "e1g1", 0},
    {"CastleAgainstBishopOnC4", "4k3/8/8/8/2b5/8/8/4K2R w K -", "e1g1", 0},
    {"CastleOutOfCheck", "4k3/8/8/8/1b6/8/8/4K2R w K -", "e1g1", 0},
    {"BlackCastlesShort", "r3k2r/8/8/8/8/8/8/4K3 b kq -", "e8g8", 1},
    {"BlackCastlesLong", "r3k2r/8/8/8/8/8/8/4K3 b kq -", "e8c8", 1},
    {"BlackCastleThroughAttackedF8", "r3k2r/8/8/8/8/8/8/4KR2 b kq -", "e8g8", 0},
    {"EnPassantOpensTheRank", "8/8/8/KPp4r/8/8/8/4k3 w - c6", "b5c6", 0},
    {"EnPassantOnAnOpenRank", "8/8/8/1Pp4r/K7/8/8/4k3 w - c6", "b5c6", 1},
    {"EnPassantOpensTheDiagonal", "8/8/4k3/8/1pP5/8/B7/4K3 b - c3", "b4c3", 0},
    {"EnPassantRemovesTheChecker", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3", "e4d3", 1},
};

class Legality : public testing::TestWithParam<LegalityCase> {};

TEST_P(Legality, AnswersAndKeepsTheRecord) {
    const LegalityCase& c = GetParam();
    Position position = positionFrom(c.fields);
    // A result of 0 means the generator does not list the move, which would make a refusal by
    // makeMove prove nothing.
    Move move = generatedMove(position, c.move);
    ASSERT_NE(move, 0u) << c.move << " is not generated";
    Position after = position;
    EXPECT_EQ(makeMove(after, move), c.legal);
    // After a refusal the position is only thrown away, so its state is not looked at.
    if (c.legal) {
        EXPECT_TRUE(positionIsConsistent(after));
    }
}

INSTANTIATE_TEST_SUITE_P(MakeMove, Legality, testing::ValuesIn(legalityCases),
                         caseName<LegalityCase>);

struct CheckCase {
    const char* name;
    const char* fields;
    const char* move;
    int check;
};

// The cases cover checks by the moved piece, by a piece behind it and by both pawns leaving a
// rank. In EnPassantDiscoversCheck the pawns on e5 and d5 both go, and the rook on h5 then reaches
// the king on b5. Castling counts through its rook: on f1 it checks the king on f8. A pawn attacks
// forwards only, so one arriving on f5 does not check a king on e4.
const CheckCase checkCases[] = {
    {"DiscoveredByBishop", "8/7k/8/8/8/8/2N5/1B2K3 w - -", "c2a3", 1},
    {"DiscoveredByRook", "4k3/8/8/8/8/8/4N3/4RK2 w - -", "e2c3", 1},
    {"DirectByKnight", "4k3/8/8/8/8/8/8/1N2K3 w - -", "b1c3", 0},
    {"KnightJumpCheck", "4k3/8/8/8/6N1/8/8/4K3 w - -", "g4f6", 1},
    {"PawnCheck", "8/8/4k3/8/3P4/8/8/4K3 w - -", "d4d5", 1},
    {"PawnNotCheckingBackwards", "8/8/8/8/4kP2/8/8/7K w - -", "f4f5", 0},
    {"QueenOnDiagonalBlocked", "4k3/3p4/8/8/8/8/8/Q3K3 w - -", "a1a4", 0},
    {"QueenAlongTheFile", "4k3/8/8/8/8/8/8/Q3K3 w - -", "a1e5", 1},
    {"CastleGivesRookCheck", "5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", 1},
    {"EnPassantDiscoversCheck", "8/8/8/1k1pP2R/8/8/8/4K3 w - d6", "e5d6", 1},
    {"PromotionToKnightChecks", "1r6/P2k4/8/8/8/8/8/K7 w - -", "a7b8n", 1},
    {"PromotionToQueenChecksAlongTheRank", "7k/P7/8/8/8/8/8/K7 w - -", "a7a8q", 1},
    {"KingMoveDiscoversCheck", "4k3/8/8/8/8/8/4K3/4R3 w - -", "e2d3", 1},
};

class GivesCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(GivesCheck, SetsInCheckOfTheSideToMove) {
    const CheckCase& c = GetParam();
    Position position = positionFrom(c.fields);
    Move move = generatedMove(position, c.move);
    ASSERT_NE(move, 0u) << c.move << " is not generated";
    ASSERT_EQ(makeMove(position, move), 1);
    EXPECT_EQ(position.inCheck, c.check);
    // The flag is updated by the move, while isInCheck looks at the finished position. By now the
    // side to move is the opponent of the one that moved.
    EXPECT_EQ(position.inCheck, isInCheck(position, position.sideToMove));
}

INSTANTIATE_TEST_SUITE_P(MakeMove, GivesCheck, testing::ValuesIn(checkCases), caseName<CheckCase>);

TEST(MakeMove, PromotionWithCaptureToKnight) {
    Position position = positionFrom("1r6/P2k4/8/8/8/8/8/K7 w - -");
    Move move = generatedMove(position, "a7b8n");
    EXPECT_EQ(moveFlags(move), MOVE_PAWN | MOVE_PROMOTION | MOVE_CAPTURE);
    EXPECT_EQ(movePromotion(move), KNIGHT);
    ASSERT_EQ(makeMove(position, move), 1);
    // Black is to move and white is a knight ahead, hence minus 600. White still has two pieces
    // because the knight replaces the pawn; black loses the rook on b8.
    EXPECT_EQ(position.material, -600);
    EXPECT_EQ(position.pieceCount[WHITE], 2);
    EXPECT_EQ(position.pieceCount[BLACK], 1);
    EXPECT_EQ(position.inCheck, 1);
    EXPECT_TRUE(positionIsConsistent(position));
}

TEST(MakeMove, DoubleStepSetsEnPassantOnlyBesideAnEnemyPawn) {
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4");
    // No black pawn stands on d4 or f4, so the double step leaves no square that could enter the
    // key.
    EXPECT_EQ(position.epSquare, 0);
    EXPECT_EQ(position.halfmoveClock, 0);
    playMoves(position, "d7d5 e4e5 f7f5");
    EXPECT_EQ(position.epSquare, squareAt("f6"));
    Position copy = position;
    EXPECT_TRUE(derivePosition(copy) == position.key) << "the en-passant key is part of the key";
    playMoves(position, "g1f3");
    EXPECT_EQ(position.epSquare, 0);
    // The clock counts moves without a pawn move or capture: g1f3 makes it 1, then b8c6 and f3g1
    // bring it to 3.
    EXPECT_EQ(position.halfmoveClock, 1);
    playMoves(position, "b8c6 f3g1");
    EXPECT_EQ(position.halfmoveClock, 3);
}

// In the first position the black pawn is on h4, where a neighbour file of -1 would land if it
// wrapped around. In the second it really is next door, on b4.
TEST(MakeMove, EnPassantBesideEdgePawnOnly) {
    // A pawn on the a-file looks only at b: nothing beyond the board's edge counts
    Position position = positionFrom("4k3/8/8/8/7p/8/P7/4K3 w - -");
    playMoves(position, "a2a4");
    EXPECT_EQ(position.epSquare, 0);
    Position beside = positionFrom("4k3/8/8/8/1p6/8/P7/4K3 w - -");
    playMoves(beside, "a2a4");
    EXPECT_EQ(beside.epSquare, squareAt("a3"));
}

struct RightsCase {
    const char* name;
    const char* fields;
    const char* moves;
    int rights;
};

// A right goes when the king or its rook leaves home and also when the rook is captured there. The
// capture a1a8 does both at once: white loses the queen side by leaving a1, black by losing the
// rook on a8, and only the two king sides remain.
const RightsCase rightsCases[] = {
    {"RookLeavesH1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h2",
     WHITE_QUEEN_SIDE | BLACK_KING_SIDE | BLACK_QUEEN_SIDE},
    {"RookLeavesA1", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a2",
     WHITE_KING_SIDE | BLACK_KING_SIDE | BLACK_QUEEN_SIDE},
    {"KingMoves", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1e2", BLACK_KING_SIDE | BLACK_QUEEN_SIDE},
    {"CaptureOnA8", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a8", WHITE_KING_SIDE | BLACK_KING_SIDE},
    {"BlackCastles", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8",
     WHITE_KING_SIDE | WHITE_QUEEN_SIDE},
    {"WhiteCastles", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1",
     BLACK_KING_SIDE | BLACK_QUEEN_SIDE},
};

class CastleRights : public testing::TestWithParam<RightsCase> {};

TEST_P(CastleRights, LostWithHomeSquares) {
    const RightsCase& c = GetParam();
    Position position = positionFrom(c.fields);
    playMoves(position, c.moves);
    EXPECT_EQ(position.castleRights, c.rights);
    EXPECT_TRUE(positionIsConsistent(position)) << "key carries the new castling entry";
}

INSTANTIATE_TEST_SUITE_P(MakeMove, CastleRights, testing::ValuesIn(rightsCases),
                         caseName<RightsCase>);

TEST(MakeMove, CastlingMovesTheRook) {
    Position position = positionFrom("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    playMoves(position, "e1c1");
    EXPECT_EQ(position.squares[squareAt("d1")].piece, ROOK);
    EXPECT_EQ(position.squares[squareAt("a1")].piece, EMPTY);
    EXPECT_EQ(position.hasCastled[WHITE], 1);
    EXPECT_EQ(position.hasCastled[BLACK], 0);
    // The white rooks start as a1, h1. Castling rewrites slot 0 from a1 to d1 instead of removing
    // the rook and adding it at the end.
    EXPECT_EQ(position.pieceList[WHITE][ROOK].squares[0], squareAt("d1")) << "rook keeps its slot";
    playMoves(position, "e8g8");
    EXPECT_EQ(position.squares[squareAt("f8")].piece, ROOK);
    EXPECT_EQ(position.squares[squareAt("g8")].piece, KING);
    EXPECT_EQ(position.hasCastled[BLACK], 1);
    EXPECT_EQ(position.castleRights, 0);
    EXPECT_TRUE(positionIsConsistent(position));
}

// The piece lists after a move, in their order: the generators walk them, so their order is the
// order of the moves from the position after. A removed piece's slot goes to the last entry of its
// list, a new piece goes to the end of its list, a moved piece keeps its slot.
struct ListOrderCase {
    const char* name;
    const char* fields;
    const char* move;
    int colour;
    int piece;
    std::vector<std::string> squares;
};

// Lists start in ascending square order. In the first case black's pawns are d5, g7, h7; taking d5
// moves h7 into its slot and leaves h7, g7. In the promotion cases g2, a7, b7 becomes b7, a7 the
// same way, and the new queen on h1 follows the one on a8.
const ListOrderCase listOrderCases[] = {
    {"EnPassantVictimsSlotToTheLastPawn",
     "4k3/6pp/8/3pP3/8/8/8/4K3 w - d6",
     "e5d6",
     BLACK,
     PAWN,
     {"h7", "g7"}},
    {"EnPassantCapturerKeepsItsSlot",
     "4k3/8/8/3pP3/8/8/PP6/4K3 w - d6",
     "e5d6",
     WHITE,
     PAWN,
     {"a2", "b2", "d6"}},
    {"PromotingPawnsSlotToTheLastPawn",
     "q3k3/pp6/8/8/8/8/6p1/4K2R b K -",
     "g2h1q",
     BLACK,
     PAWN,
     {"b7", "a7"}},
    {"PromotedQueenJoinsAtTheEnd",
     "q3k3/pp6/8/8/8/8/6p1/4K2R b K -",
     "g2h1q",
     BLACK,
     QUEEN,
     {"a8", "h1"}},
    {"CapturedRookLeavesItsList",
     "q3k3/pp6/8/8/8/8/6p1/R3K2R b KQ -",
     "g2h1q",
     WHITE,
     ROOK,
     {"a1"}},
    {"CastlingRookKeepsItsSlot", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1", WHITE, ROOK, {"a1", "f1"}},
};

class PieceListOrder : public testing::TestWithParam<ListOrderCase> {};

TEST_P(PieceListOrder, AfterTheMove) {
    const ListOrderCase& c = GetParam();
    Position position = positionFrom(c.fields);
    playMoves(position, c.move);
    const PieceList& list = position.pieceList[c.colour][c.piece];
    std::vector<std::string> squares;
    // Each square is wrapped as the origin of a move, so the first two characters of the
    // coordinate text are its name.
    for (int i = 0; i < list.count; ++i)
        squares.push_back(coordinateText(makeMoveValue(list.squares[i], 0, 0, 0)).substr(0, 2));
    EXPECT_EQ(squares, c.squares);
}

INSTANTIATE_TEST_SUITE_P(MakeMove, PieceListOrder, testing::ValuesIn(listOrderCases),
                         caseName<ListOrderCase>);

TEST(MakeMove, CaptureMovesTheLastListEntryIntoTheSlot) {
    Position position = positionFrom("4k3/8/8/8/8/8/pp4pp/R3K3 w - -");
    playMoves(position, "a1a2");
    // The list was a2, b2, g2, h2; h2 fills the slot of the captured a2.
    const PieceList& pawns = position.pieceList[BLACK][PAWN];
    ASSERT_EQ(pawns.count, 3);
    EXPECT_EQ(pawns.squares[0], squareAt("h2"));
    EXPECT_EQ(pawns.squares[1], squareAt("b2"));
    EXPECT_EQ(pawns.squares[2], squareAt("g2"));
}

struct MateCase {
    const char* name;
    const char* fields;
    MateResult status;
};

// A non-empty move list does not rule out mate. In OnlyCastlingListedInCheck the knight on c2
// gives check, the knight on c3 covers d1 and the bishop on h3 covers f1, yet castling is still
// listed; it is illegal out of check, so the answer is CHECKMATE. EscapeByCapture differs from the
// first mate in that nothing guards the queen on g7, so the king may take it.
const MateCase mateCases[] = {
    {"Initial", START_FIELDS, NO_MATE},
    {"Checkmate", "7k/6Q1/6K1/8/8/8/8/8 b - -", CHECKMATE},
    {"Stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - -", STALEMATE},
    {"OnlyCastlingListedInCheck", "7k/8/8/8/8/2n4b/2nPPP2/4K2R w K -", CHECKMATE},
    {"EscapeByCapture", "7k/6Q1/8/8/8/8/8/6K1 b - -", NO_MATE},
    {"BackRankMate", "3R2k1/5ppp/8/8/8/8/8/6K1 b - -", CHECKMATE},
};

class MateStatus : public testing::TestWithParam<MateCase> {};

TEST_P(MateStatus, TellsMateFromStalemate) {
    const MateCase& c = GetParam();
    EXPECT_EQ(mateStatus(positionFrom(c.fields)), c.status);
}

INSTANTIATE_TEST_SUITE_P(MakeMove, MateStatus, testing::ValuesIn(mateCases), caseName<MateCase>);

// Confirms the premise of the OnlyCastlingListedInCheck case: without this entry that case would
// not test a listed but illegal move.
TEST(MateStatus, CastlingIsTheOnlyListedMoveWhenMated) {
    MoveList list;
    generateMoves(positionFrom("7k/8/8/8/8/2n4b/2nPPP2/4K2R w K -"), list);
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(coordinateText(list.entries[0].move), "e1g1");
}

}  // namespace

namespace {

// Positions whose moves cover every part of the key: castling both ways, en passant, promotions
// with and without capture, double steps beside an enemy pawn and not, lost castling rights.
struct KeyAfterMoveCase {
    const char* name;
    const char* fields;
};

// The rook-home positions combine several key changes in one move: b7xa8 removes a pawn and a
// rook, adds the promoted piece and takes away black's queen-side right.
const KeyAfterMoveCase keyAfterMoveCases[] = {
    {"Start", START_FIELDS},
    {"CastlingAndPins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"},
    {"BlackCastling", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -"},
    {"EnPassantAndDoubleSteps", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6"},
    {"DoubleStepBesideEnemyPawns", "4k3/8/8/8/1p1p4/8/2P5/4K3 w - -"},
    {"Promotions", "1r2k3/P1P5/8/8/8/8/1p1p4/R3K3 w Q -"},
    {"BlackPromotions", "1r2k3/P1P5/8/8/8/8/1p1p4/R5K1 b - -"},
    {"PromotionsOntoRookHomes", "r3k2r/1P6/8/8/8/8/6p1/R3K2R w KQkq -"},
    {"BlackPromotionsOntoRookHomes", "r3k2r/1P6/8/8/8/8/6p1/R3K2R b KQkq -"},
};

class KeyAfterMove : public testing::TestWithParam<KeyAfterMoveCase> {};

TEST_P(KeyAfterMove, EqualsTheKeysMakeMoveGives) {
    const Position position = positionFrom(GetParam().fields);
    MoveList list;
    generateMoves(position, list);
    // An empty list would let the loop pass without comparing anything.
    ASSERT_GT(list.count, 0);
    for (int i = 0; i < list.count; ++i) {
        const Move move = list.entries[i].move;
        Position child = position;
        // The keys are compared only for legal moves, since a refused one leaves no finished
        // position to compare with.
        if (!makeMove(child, move)) continue;
        const KeysAfterMove keys = keysAfterMove(position, move);
        EXPECT_TRUE(keys.key == child.key) << coordinateText(move);
        EXPECT_TRUE(keys.pawnKey == child.pawnKey) << coordinateText(move);
    }
}

INSTANTIATE_TEST_SUITE_P(MakeMove, KeyAfterMove, testing::ValuesIn(keyAfterMoveCases),
                         caseName<KeyAfterMoveCase>);

}  // namespace
