#include <gtest/gtest.h>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "tests/eval/evalTestSupport.h"

namespace {

// Game phase from the counts of pawns and pieces (kings included)
struct PhaseCase {
    const char* name;
    const char* fields;
    int phase;
};
const PhaseCase phaseCases[] = {
    {"InitialPosition", START_FIELDS, 0},
    {"ThirteenPawnsThirteenPieces", "r1bqk2r/ppppp3/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 0},
    {"TwelvePawnsSixteenPieces", "rnbqkbnr/pppp4/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 1},
    {"SixteenPawnsTwelvePieces", "r2qk2r/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 1},
    {"SixteenPawnsEightPieces", "4k3/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w - -", 2},
    {"SevenPawnsSevenPieces", "r1b1k3/ppp5/8/8/8/8/PPPP4/RNB1K3 w - -", 2},
    {"SixPawnsAllPieces", "rnbqkbnr/ppp5/8/8/8/8/PPP5/RNBQKBNR w - -", 3},
    {"SixPiecesAllPawns", "3qk3/pppppppp/8/8/8/8/PPPPPPPP/RNB1K3 w - -", 3},
    {"BareKings", "4k3/8/8/8/8/8/8/4K3 w - -", 3},
};
class GamePhase : public EvalTest, public testing::WithParamInterface<PhaseCase> {};
TEST_P(GamePhase, BothCountsMustReachTheBound) {
    const PhaseCase& c = GetParam();
    evalPosition(c.fields);
    EXPECT_EQ(gamePhase, c.phase);
}
INSTANTIATE_TEST_SUITE_P(Evaluate, GamePhase, testing::ValuesIn(phaseCases), caseName<PhaseCase>);

// Piece-square values: black reads the white grid upside down; king and pawn rows follow the phase
struct SquareValueCase {
    const char* name;
    int phase;
    int colour;
    int piece;
    const char* square;
    int value;
};
const SquareValueCase squareValueCases[] = {
    {"BlackKnightF6", 0, BLACK, KNIGHT, "f6", 5},
    {"BlackPawnE5Opening", 0, BLACK, PAWN, "e5", 20},
    {"BlackBishopG7", 0, BLACK, BISHOP, "g7", 5},
    {"WhiteBishopA8", 0, WHITE, BISHOP, "a8", -10},
    {"WhiteBishopH8", 0, WHITE, BISHOP, "h8", -5},
    {"BlackBishopA1", 0, BLACK, BISHOP, "a1", -10},
    {"BlackBishopH1", 0, BLACK, BISHOP, "h1", -5},
    {"WhiteRookA1", 0, WHITE, ROOK, "a1", -2},
    {"WhiteRookC1", 3, WHITE, ROOK, "c1", 3},
    {"BlackQueenE8", 0, BLACK, QUEEN, "e8", -2},
    {"WhiteQueenC2", 2, WHITE, QUEEN, "c2", 4},
    {"WhiteKnightD4Endgame", 3, WHITE, KNIGHT, "d4", 8},
    {"WhiteKingG1Opening", 0, WHITE, KING, "g1", 0},
    {"WhiteKingE2Opening", 0, WHITE, KING, "e2", -10},
    {"WhiteKingE4Opening", 0, WHITE, KING, "e4", -30},
    {"BlackKingE8Opening", 0, BLACK, KING, "e8", -5},
    {"WhiteKingE4Middlegame", 1, WHITE, KING, "e4", 30},
    {"WhiteKingE4Phase2TakesPhase1Row", 2, WHITE, KING, "e4", 30},
    {"WhiteKingB2Phase2", 2, WHITE, KING, "b2", 7},
    {"BlackKingE5Endgame", 3, BLACK, KING, "e5", 30},
    {"WhiteKingA1Endgame", 3, WHITE, KING, "a1", 0},
    {"WhitePawnE4Phase1", 1, WHITE, PAWN, "e4", 10},
    {"BlackPawnE4Phase1", 1, BLACK, PAWN, "e4", 10},
    {"WhitePawnH7Opening", 0, WHITE, PAWN, "h7", -5},
    {"WhitePawnH7Phase2", 2, WHITE, PAWN, "h7", 5},
    {"WhitePawnA7Endgame", 3, WHITE, PAWN, "a7", 0},
    {"BlackPawnG6Endgame", 3, BLACK, PAWN, "g6", 10},
    {"BlackPawnG3Endgame", 3, BLACK, PAWN, "g3", 5},
};
class PieceSquareValue : public EvalTest, public testing::WithParamInterface<SquareValueCase> {};
TEST_P(PieceSquareValue, MatchesTheGrid) {
    const SquareValueCase& c = GetParam();
    setPhaseTables(c.phase);
    EXPECT_EQ(pieceSquareTable[c.colour][c.piece][squareAt(c.square)], c.value);
}
INSTANTIATE_TEST_SUITE_P(Evaluate, PieceSquareValue, testing::ValuesIn(squareValueCases),
                         caseName<SquareValueCase>);

class Evaluate : public EvalTest {};

TEST_F(Evaluate, InitialPositionIsTheTempoForEitherSide) {
    for (const char* fields :
         {START_FIELDS, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"}) {
        Position position = evalPosition(fields);
        EXPECT_EQ(gamePhase, 0);
        EXPECT_EQ(evaluate(position), 15) << fields;
    }
}

TEST_F(Evaluate, TermsAddUpToTheScore) {
    EvalTerms terms;
    Position position = evalPosition("r1bqkbnr/pppppppp/8/8/8/8/PPPPPP2/RNBQKBNR b KQkq -");
    int score = evaluateTerms(position, terms);
    EXPECT_EQ(score, evaluate(position));
    EXPECT_EQ(terms.endgameApplies, 0);
    int whiteView = terms.material + terms.style + terms.pawns + terms.passed + terms.development +
                    terms.kingSafety + terms.pieces;
    EXPECT_EQ(score, -whiteView);  // black to move
}

// A piece more than the opponent is worth 300 (style 1) or 100 (style 2) besides its material:
// here a white knight against two black pawns.
struct StyleCase {
    const char* name;
    int style;
    const char* fields;
    int material;
    int styleTerm;
};
const StyleCase styleCases[] = {
    {"KnightForTwoPawnsStyle1", 1, "r1bqkbnr/pppppppp/8/8/8/8/PPPPPP2/RNBQKBNR w KQkq -", 215, 300},
    {"KnightForTwoPawnsStyle2", 2, "r1bqkbnr/pppppppp/8/8/8/8/PPPPPP2/RNBQKBNR w KQkq -", 215, 100},
    {"BlackToMoveSameWhiteView", 1, "r1bqkbnr/pppppppp/8/8/8/8/PPPPPP2/RNBQKBNR b KQkq -", 185,
     300},
    {"BlackRookUpStyle1", 1, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/1NBQKBNR w Kkq -", -985, -300},
    {"EqualPiecesNothing", 1, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP1/RNBQKBNR w KQkq -", -185, 0},
};
class StyleTerm : public EvalTest, public testing::WithParamInterface<StyleCase> {};
TEST_P(StyleTerm, PaysForEachPieceMore) {
    const StyleCase& c = GetParam();
    playingStyle = c.style;
    Position position = evalPosition(c.fields);
    EvalTerms terms;
    evaluateTerms(position, terms);
    EXPECT_EQ(terms.material, c.material);
    EXPECT_EQ(terms.style, c.styleTerm);
}
INSTANTIATE_TEST_SUITE_P(Evaluate, StyleTerm, testing::ValuesIn(styleCases), caseName<StyleCase>);

TEST_F(Evaluate, PhaseOfTheRootStaysForEveryLeaf) {
    // A search started in phase 1 evaluates a bare-kings leaf with the phase-1 tables and no
    // endgame rule: tempo and nothing else, where the endgame rule would say 0.
    evalPosition("r3k2r/pppp1ppp/2n2n2/8/8/2N2N2/PPPP1PPP/R3K2R w KQkq -");
    ASSERT_EQ(gamePhase, 1);
    Position bare = positionFrom("4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(evaluate(bare), 15);
    setGamePhase(bare);
    EXPECT_EQ(evaluate(bare), 0);
}

TEST_F(Evaluate, CachedEntryGivesTheSameScore) {
    // The same position evaluates the same whether its pawn entry is fresh or cached
    Position position =
        evalPosition("r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - -");
    int fresh = evaluate(position);
    EXPECT_EQ(evaluate(position), fresh);
}

// Positions of random games, evaluated under every phase's tables (as a search of any root would):
// the terms add up to the score, which stays far inside the 16 bits the table stores, and the
// sanitizers see every table read.
TEST_F(Evaluate, RandomGamesStayInsideTheTables) {
    uint32_t seed = 12345;
    int positions = 0;
    for (int game = 0; game < 24; ++game) {
        Position position = positionFrom(START_FIELDS);
        for (int ply = 0; ply < 160; ++ply) {
            for (int phase = 0; phase < 4; ++phase) {
                setPhaseTables(phase);
                EvalTerms terms;
                int score = evaluateTerms(position, terms);
                int whiteView = terms.endgameApplies
                                    ? terms.endgame
                                    : terms.material + terms.style + terms.pawns + terms.passed +
                                          terms.development + terms.kingSafety + terms.pieces;
                ASSERT_EQ(score, position.sideToMove == WHITE ? whiteView : -whiteView);
                ASSERT_LT(score < 0 ? -score : score, 32000);
            }
            MoveList list;
            generateMoves(position, list);
            Position next = position;
            int made = 0;
            for (int tries = 0; tries < list.count && !made; ++tries) {
                seed = seed * 1103515245u + 12345u;
                next = position;
                made = makeMove(next, list.entries[(seed >> 16) % list.count].move);
            }
            if (!made) break;  // mate, stalemate, or no legal move found among the tries
            position = next;
            ++positions;
        }
    }
    EXPECT_GT(positions, 24 * 40);  // the games really were played, not stopped at the start
}

// The score of the position minus that of its mirror image, each from its side to move's view
// and under its own phase (the same for both); castling done is swapped with the colours.
int mirrorDifference(const char* fields, int phase, int whiteCastled, int blackCastled) {
    Position position = evalPosition(fields, phase);
    position.hasCastled[WHITE] = whiteCastled;
    position.hasCastled[BLACK] = blackCastled;
    int score = evaluate(position);
    int positionPhase = gamePhase;
    Position mirror = evalPosition(mirrorFields(fields), phase);
    mirror.hasCastled[WHITE] = blackCastled;
    mirror.hasCastled[BLACK] = whiteCastled;
    EXPECT_EQ(gamePhase, positionPhase);
    return score - evaluate(mirror);
}

TEST(MirrorFields, FlipsBoardColoursSideRightsAndEnPassant) {
    EXPECT_EQ(mirrorFields("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b Kq e3"),
              "rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w Qk e6");
    EXPECT_EQ(mirrorFields("4k3/8/8/8/8/8/8/4K3 w - -"), "4k3/8/8/8/8/8/8/4K3 b - -");
}

// Every term is symmetric, so a position and its colour-flipped mirror score the same for the
// side to move.
struct MirrorCase {
    const char* name;
    const char* fields;
    int phase;  // NATURAL_PHASE or forced
    int style;
    int whiteCastled;
    int blackCastled;
};
const MirrorCase mirrorCases[] = {
    {"OpenGame", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", NATURAL_PHASE, 1,
     0, 0},
    {"OpenGameStyle2", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
     NATURAL_PHASE, 2, 0, 0},
    {"BothCastled", "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - -",
     NATURAL_PHASE, 1, 1, 1},
    {"SicilianBlackToMove", "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -",
     NATURAL_PHASE, 1, 0, 0},
    {"CrowdedMiddlegame", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
     NATURAL_PHASE, 1, 0, 0},
    {"OppositeCastling", "2rq1rk1/pp1bppbp/3p1np1/4n3/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - -",
     NATURAL_PHASE, 1, 1, 1},
    {"RightsLostUncastled", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", NATURAL_PHASE, 1,
     0, 0},
    {"QueenSortie", "rnb1kbnr/pppp1ppp/8/4p3/4P2q/8/PPPP1PPP/RNBQKBNR w KQkq -", NATURAL_PHASE, 1,
     0, 0},
    {"PawnEnding", "8/5pk1/6p1/7p/7P/6P1/5PK1/8 w - -", NATURAL_PHASE, 1, 0, 0},
    {"PassedPawns", "8/2k5/3p4/p2P1p2/P4P2/4K3/8/8 w - -", NATURAL_PHASE, 1, 0, 0},
    {"RookEnding", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -", NATURAL_PHASE, 1, 0, 0},
    {"RookAndPassedPawnPhase2", "r5k1/5ppp/8/3P4/8/8/5PPP/1R4K1 w - -", 2, 1, 1, 1},
    {"QueenAgainstKingOnARank", "8/8/8/8/K2k3Q/8/8/8 b - -", NATURAL_PHASE, 1, 0, 0},
    {"BishopAgainstPawn", "8/5k2/5p2/8/8/4B3/4K3/8 w - -", NATURAL_PHASE, 1, 0, 0},
    {"TwoKnightsDraw", "8/8/3k4/8/8/2N5/3NK3/8 b - -", NATURAL_PHASE, 1, 0, 0},
    {"OutpostKnight", "r1bq1rk1/pp3ppp/2n5/3N4/2P5/8/PP3PPP/R2Q1RK1 w - -", NATURAL_PHASE, 1, 1, 1},
    {"EnPassantSquareIgnored", "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6",
     NATURAL_PHASE, 1, 0, 0},
};
class Mirror : public EvalTest, public testing::WithParamInterface<MirrorCase> {};
TEST_P(Mirror, ScoresTheSameForTheSideToMove) {
    const MirrorCase& c = GetParam();
    playingStyle = c.style;
    EXPECT_EQ(mirrorDifference(c.fields, c.phase, c.whiteCastled, c.blackCastled), 0)
        << mirrorFields(c.fields);
}
INSTANTIATE_TEST_SUITE_P(Evaluate, Mirror, testing::ValuesIn(mirrorCases), caseName<MirrorCase>);

// The terms that are deliberately not mirror images, each shown by a position that isolates it:
// score minus mirror score, both from the side to move's view.
struct AsymmetricCase {
    const char* name;
    const char* fields;
    int phase;
    int whiteCastled;
    int blackCastled;
    int difference;
};
const AsymmetricCase asymmetricCases[] = {
    // A trapped white bishop costs 689, a trapped black bishop only 551
    {"TrappedBishopAmounts", "4k3/B1p5/1p6/8/8/8/8/4K3 w - -", 1, 0, 0, -138},
    // The white king zone leaves out the king's own square on rank 1; black's includes rank 8
    {"KingZoneOnHomeRank", "k5r1/8/8/8/8/7q/8/6K1 w - -", 1, 1, 0, 30},
    // Connected far-advanced passed pawns are paid in piece-list order: c6 e6 d7 once,
    // d2 c3 e3 twice
    {"FarPassedPawnsListOrder", "r6k/3P4/2P1P3/8/8/8/8/4K3 w - -", NATURAL_PHASE, 0, 0, -400},
    // Only the first enemy rook in list order is looked for behind a passed pawn
    {"FirstRookBehindPassedPawn", "r6k/8/8/3P4/8/8/7K/3r4 w - -", NATURAL_PHASE, 0, 0, -30},
    // Two bishops: white's own king to its bishop, but the lone white king to black's bishop
    {"TwoBishopsSmallDistanceTerm", "4k3/8/8/4B3/8/4B3/8/4K3 w - -", NATURAL_PHASE, 0, 0, 1},
    // Bishop and knight: the dark-corner table favours a1 and h8 for both colours
    {"BishopKnightCornerTable", "4k3/8/8/4N3/8/4B3/8/4K3 w - -", NATURAL_PHASE, 0, 0, 13},
};
class MirrorException : public EvalTest, public testing::WithParamInterface<AsymmetricCase> {};
TEST_P(MirrorException, DiffersByItsOwnAmount) {
    const AsymmetricCase& c = GetParam();
    EXPECT_EQ(mirrorDifference(c.fields, c.phase, c.whiteCastled, c.blackCastled), c.difference);
}
INSTANTIATE_TEST_SUITE_P(Evaluate, MirrorException, testing::ValuesIn(asymmetricCases),
                         caseName<AsymmetricCase>);

}  // namespace
