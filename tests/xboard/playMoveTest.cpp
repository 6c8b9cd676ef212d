/*
 * Checks what playing a move and taking it back do to the game: the result line printed, the
 * gameOver flag, the record of moves and keys, and the position rebuilt by a takeback. Tables of
 * typed sessions go through the interpreter and the main loop, while the takeback tests call
 * undoMoves directly. All work on global game state: from the initial position gamePly starts at 1
 * and rises by one a ply, and keyHistory[gamePly] is the key of the current position.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "tests/board/boardTestSupport.h"
#include "tests/xboard/xboardTestSupport.h"
#include "xboard/playMove.h"
#include "xboard/xboardState.h"

namespace {

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Four plies that bring the start position back; the blank at the end keeps repeated copies apart
// as words.
const std::string KNIGHTS_OUT_AND_BACK = "g1f3 g8f6 f3g1 f6g8 ";

// ---- Game end lines, the engine out of play ---------------------------------------------------

struct GameEndCase {
    const char* name;
    const char* input;  // force mode is set before it
    const char* output;
    int gameOver;
};

// The start position counts as an occurrence: four knight plies make the second, which prints
// nothing, and eight the third, which prints the line. A ninth ply again reaches a position for
// the third time, so the line comes twice. Repetition leaves gameOver at 0; mate and stalemate set
// it to 1, and after mate a move is refused until undo or new clears the flag.
const GameEndCase gameEndCases[] = {
    {"BlackMates", "f2f3 e7e5 g2g4 d8h4", "0-1 {Vince il Nero}\n", 1},
    {"WhiteMates", "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7", "1-0 {Vince il Bianco}\n", 1},
    {"Stalemate", "setboard k7/8/8/8/3Q4/8/8/4K3 w - - d4b6", "1/2-1/2 {Stallo!}\n", 1},
    {"NoMoveAfterMate", "f2f3 e7e5 g2g4 d8h4 e2e4", "0-1 {Vince il Nero}\nErrore[e2e4]\n", 1},
    {"SecondOccurrenceIsNoRepetition", "g1f3 g8f6 f3g1 f6g8", "", 0},
    {"ThirdOccurrenceIsRepetition", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",
     "1/2-1/2 {Triplice ripetizione}\n", 0},
    {"RepetitionLineAgainWhileItHolds", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3",
     "1/2-1/2 {Triplice ripetizione}\n1/2-1/2 {Triplice ripetizione}\n", 0},
    {"PawnMoveBreaksRepetition", "g1f3 g8f6 f3g1 f6g8 e2e4 e7e5 g1f3 g8f6 f3g1 f6g8", "", 0},
    {"UndoClearsGameOver", "f2f3 e7e5 g2g4 d8h4 undo", "0-1 {Vince il Nero}\n", 0},
    {"NewClearsGameOver", "f2f3 e7e5 g2g4 d8h4 new force e2e4", "0-1 {Vince il Nero}\n", 0},
    {"EditedPositionMate", "edit # Kg6 Qb1 c Kh8 . b1b8", "1-0 {Vince il Bianco}\n", 1},
    {"RemoveReplaysFromEditedPosition", "edit # Kg6 Qb1 c Kh8 . b1c1 h8g8 remove b1b8",
     "1-0 {Vince il Bianco}\n", 1},
};

class GameEnd : public XboardSession, public testing::WithParamInterface<GameEndCase> {};

TEST_P(GameEnd, PrintsTheResultLine) {
    const GameEndCase& c = GetParam();
    EXPECT_EQ(interpret(c.input), c.output);
    EXPECT_EQ(gameOver, c.gameOver);
}

// The same games through the main loop in force mode, as an interface drives them.
TEST_P(GameEnd, MainLoopInForceModeAgrees) {
    const GameEndCase& c = GetParam();
    EXPECT_EQ(run(std::string("force ") + c.input), c.output);
}

INSTANTIATE_TEST_SUITE_P(GameRecord, GameEnd, testing::ValuesIn(gameEndCases),
                         caseName<GameEndCase>);

TEST_F(XboardSession, FiftyMoveLineAfterEveryQuietMoveFromHundred) {
    // The knight moves bring the clock to 99, 100 and 101, so the line starts at the second one;
    // the pawn move e7e5 then sets it back to 0.
    currentPosition.halfmoveClock = 98;
    EXPECT_EQ(interpret("g1f3"), "");
    EXPECT_EQ(interpret("g8f6"), "1/2-1/2 {Regola delle 50 mosse}\n");
    EXPECT_EQ(interpret("b1c3"), "1/2-1/2 {Regola delle 50 mosse}\n");
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(interpret("e7e5"), "");
}

TEST_F(XboardSession, RecordHoldsMovesAndKeys) {
    interpret("e2e4 e7e5");
    Position expected = positionFrom(START_FIELDS);
    EXPECT_EQ(keyHistory[1], expected.key);
    Move first = generatedMove(expected, "e2e4");
    // Moves count from 0 and keys from 1: movesPlayed[0] leads from keyHistory[1] to
    // keyHistory[2].
    EXPECT_EQ(movesPlayed[0], first);
    playMoves(expected, "e2e4");
    EXPECT_EQ(keyHistory[2], expected.key);
    playMoves(expected, "e7e5");
    EXPECT_EQ(keyHistory[3], expected.key);
    EXPECT_EQ(gamePly, 3);
}

// A game far longer than any fixed record: the record grows, and a takeback still replays it.
TEST_F(XboardSession, LongGameOutgrowsNoRecord) {
    std::string output = interpret(repeated(KNIGHTS_OUT_AND_BACK, 200));
    // 200 rounds of four plies, counted from 1, give 801; the keys then reach index 801, which
    // takes 802 entries.
    EXPECT_EQ(gamePly, 801);
    EXPECT_GE(movesPlayed.size(), 800u);
    EXPECT_GE(keyHistory.size(), 802u);
    EXPECT_EQ(gameOver, 0);
    undoMoves(2);
    EXPECT_EQ(gamePly, 799);
    // 798 plies are left, 199 whole rounds and two moves, so two moves from the start give the
    // same position.
    Position expected = positionFrom(START_FIELDS);
    playMoves(expected, "g1f3 g8f6");
    EXPECT_EQ(currentPosition.key, expected.key);
}

// ---- Undo ------------------------------------------------------------------------------

struct UndoCase {
    const char* name;
    const char* setup;  // "" for the initial position
    const char* moves;
    int opponentBefore;
    int plies;  // 1 undo, 2 remove
    int gamePly;
    int opponentSide;
    const char* expectedFields;
};

const char* const AFTER_THREE = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -";
// No en passant square although e7e5 was a double step: no white pawn can take, and the keys must
// still agree.
const char* const AFTER_TWO = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -";
const char* const BLACK_SETUP = "4k3/8/8/8/8/8/8/R3K3 b Q -";

// A refused takeback changes neither gamePly nor opponentSide, and it is all or nothing: two plies
// asked after one played take back none. With Black to move in the setup gamePly starts at 2, so
// there 2 means that nothing has been played.
const UndoCase undoCases[] = {
    {"UndoWhiteToMoveGivesEngineBlack", "", "e2e4 e7e5 g1f3 b8c6", BLACK, 1, 4, WHITE, AFTER_THREE},
    {"RemoveWhiteToMoveKeepsSides", "", "e2e4 e7e5 g1f3 b8c6", BLACK, 2, 3, BLACK, AFTER_TWO},
    {"UndoBlackToMove", "", "e2e4 e7e5 g1f3", BLACK, 1, 3, WHITE, AFTER_TWO},
    {"RemoveBlackToMove", "", "e2e4 e7e5 g1f3", WHITE, 2, 2, BLACK,
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -"},
    {"UndoAtStartRefused", "", "", WHITE, 1, 1, WHITE, START_FIELDS},
    {"RemoveAfterOnePlyRefused", "", "e2e4", BLACK, 2, 2, BLACK,
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -"},
    {"RemoveToBlackSetup", BLACK_SETUP, "e8d8 a1a8", WHITE, 2, 2, BLACK, BLACK_SETUP},
    {"UndoAfterBlackSetupRefused", BLACK_SETUP, "", BLACK, 1, 2, BLACK, BLACK_SETUP},
};

class UndoMoves : public XboardSession, public testing::WithParamInterface<UndoCase> {};

TEST_P(UndoMoves, ReplaysFromTheStart) {
    const UndoCase& c = GetParam();
    if (c.setup[0] != '\0') {
        ASSERT_EQ(interpret(std::string("setboard ") + c.setup), "");
    }
    ASSERT_EQ(interpret(c.moves), "");
    opponentSide = c.opponentBefore;
    undoMoves(c.plies);
    EXPECT_EQ(gamePly, c.gamePly);
    EXPECT_EQ(opponentSide, c.opponentSide);
    Position expected = positionFrom(c.expectedFields);
    EXPECT_EQ(currentPosition.key, expected.key);
    EXPECT_EQ(currentPosition.sideToMove, expected.sideToMove);
    EXPECT_EQ(positionIsConsistent(currentPosition), 1);
}

INSTANTIATE_TEST_SUITE_P(GameRecord, UndoMoves, testing::ValuesIn(undoCases), caseName<UndoCase>);

// A ply whose move was refused leaves its record entry unwritten; a later takeback replays only
// what was really played.
TEST_F(XboardSession, UndoAfterRefusedEngineMoveReplaysOnlyPlayedMoves) {
    ASSERT_EQ(interpret("setboard k7/8/1Q6/8/8/8/8/4K3 b - -"), "");
    // Black to move is stalemated: the engine has no move to make.
    opponentSide = WHITE;
    testing::internal::CaptureStdout();
    playMove();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Errore - resettare prego");
    EXPECT_EQ(gameOver, 1);
    // The setup starts at 2, and the ply is counted although no move was made.
    EXPECT_EQ(gamePly, 3);
    undoMoves(1);
    EXPECT_EQ(gamePly, 2);
    EXPECT_EQ(gameOver, 0);
    // Nothing was played, so the takeback gives the setup itself.
    EXPECT_EQ(currentPosition.key, positionFrom("k7/8/1Q6/8/8/8/8/4K3 b - -").key);
}

}  // namespace
