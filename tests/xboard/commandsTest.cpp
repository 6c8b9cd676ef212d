/*
 * Feeds lines of xboard commands to the interpreter and checks the global game, clock and search
 * state they leave, along with the text they print. Most of it is driven by tables: a row holds
 * the input and the expected values, and a parameterized fixture built on XboardSession runs one
 * test per row. Words within an input are handled in order, so a row can set a state up with its
 * first commands and test the last. The tests of input that ends early go through run instead of
 * interpret and also check that the loop stops.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "search/searchManager.h"
#include "system/inputPolling.h"
#include "tests/board/boardTestSupport.h"
#include "tests/xboard/xboardTestSupport.h"
#include "xboard/commands.h"
#include "xboard/xboardState.h"

namespace {

// ---- Clock commands -------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    const char* input;
    // Both move counts come from level's first number; movesToGo is the one that can differ later,
    // as the setboard test below shows.
    int movesToGo;
    int movesPerControl;
    // Seconds: 5:30 in level gives 330.
    float baseTime;
    double increment;  // hundredths of a second
    // Hundredths of a second: a base of 330 s gives 33000. The time command sets this value
    // directly, so time 750 gives 750.
    float timeLeft;
    // Exactly what is printed. A refusal can be silent, as for level -1 5 0, while a word left
    // over is answered as an unknown one, like the x of time 750x.
    const char* output;
};

// Defaults before each case: 0 moves, base 30 s, increment 0, clock 3000.
const ClockCase clockCases[] = {
    {"LevelWholeMinutes", "level 40 5 0", 40, 40, 300, 0, 30000, ""},
    {"LevelMinutesSeconds", "level 40 0:30 0", 40, 40, 30, 0, 3000, ""},
    {"LevelMinutesAndSeconds", "level 40 5:30 0", 40, 40, 330, 0, 33000, ""},
    {"LevelFractionalMinutes", "level 0 1.5 0", 0, 0, 90, 0, 9000, ""},
    {"LevelFractionalIncrementKeepsWhole", "level 0 1 2.5", 0, 0, 60, 200, 6000, ""},
    {"LevelHalfSecondIncrement", "level 0 1 0.5", 0, 0, 60, 0, 6000, ""},
    {"LevelArgumentsOnSeparateLines", "level\n0\n2\n12\n", 0, 0, 120, 1200, 12000, ""},
    {"LevelUnreadableMoves", "level x 5 0", 0, 0, 30, 0, 3000, "Errore[x]\nErrore[5]\nErrore[0]\n"},
    {"LevelUnreadableBase", "level 40 abc 0", 0, 0, 30, 0, 3000, ""},
    {"LevelUnreadableIncrement", "level 40 5 x", 0, 0, 30, 0, 3000, "Errore[x]\n"},
    {"LevelNegativeMovesRefused", "level -1 5 0", 0, 0, 30, 0, 3000, ""},
    {"LevelHugeBaseRefused", "level 40 99999999999 0", 0, 0, 30, 0, 3000, ""},
    {"LevelNumberGluedToWord", "level 40 5 0abc", 40, 40, 300, 0, 30000, "Errore[abc]\n"},
    {"TimeWhole", "time 750", 0, 0, 30, 0, 750, ""},
    {"TimeFraction", "time 12.5", 0, 0, 30, 0, 12.5f, ""},
    {"TimeNegative", "time -50", 0, 0, 30, 0, -50, ""},
    {"TimeUnreadable", "time abc", 0, 0, 30, 0, 3000, "Errore[abc]\n"},
    {"TimeRestLeftAsWord", "time 750x", 0, 0, 30, 0, 750, "Errore[x]\n"},
    {"TimeOutOfRangeRefused", "time 5e99", 0, 0, 30, 0, 3000, ""},
    {"OtimChangesNothing", "otim 100", 0, 0, 30, 0, 3000, ""},
    {"OtimUnreadable", "otim x", 0, 0, 30, 0, 3000, "Errore[x]\n"},
    {"NewRestoresClockFromLevel", "level 40 5 0 time 100 new", 40, 40, 300, 0, 30000, ""},
};

class ClockCommand : public XboardSession, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockCommand, SetsTheClockValues) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(interpret(c.input), c.output);
    // Each row checks all five values, so a time row also proves that the level settings are left
    // alone, and a refused level that nothing was half applied.
    EXPECT_EQ(movesToGo, c.movesToGo);
    EXPECT_EQ(movesPerControl, c.movesPerControl);
    EXPECT_FLOAT_EQ(baseTime, c.baseTime);
    // Only whole seconds of the increment count: 2.5 in level gives 200 and 0.5 gives 0.
    EXPECT_DOUBLE_EQ(increment, c.increment);
    EXPECT_FLOAT_EQ(timeLeft, c.timeLeft);
}

// gtest accepts only unique suffixes of letters, digits and underscores from caseName, so a new
// row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Commands, ClockCommand, testing::ValuesIn(clockCases),
                         caseName<ClockCase>);

// ---- Flag commands --------------------------------------------------------------------------

struct FlagCase {
    const char* name;
    const char* input;
    // Points at the global itself and is read after the input has run. A row watches one global,
    // which is why analyze has a row for each of its four effects.
    int* flag;
    int expected;
};

// Where a command should clear a flag that is 0 at the start, the row sets it first: force go
// proves something that go alone would not. Toggles are run once and twice, so bk gives 0 and bk
// bk gives 1. After analyze, new keeps force mode on and the book off, whereas after a plain force
// it clears force mode.
const FlagCase flagCases[] = {
    {"ForceSetsForce", "force", &forceMode, 1},
    {"GoLeavesForce", "force go", &forceMode, 0},
    {"GoEngineTakesSideToMove", "go", &opponentSide, BLACK},
    {"SpIsGo", "force SP", &forceMode, 0},
    {"GoEndsAnalysis", "analyze go", &analyseMode, 0},
    {"AnalyzeSetsAnalysis", "analyze", &analyseMode, 1},
    {"AnalyzeForces", "analyze", &forceMode, 1},
    {"AnalyzeTurnsBookOff", "analyze", &bookEnabled, 0},
    {"AnalyzePosts", "analyze", &postThinking, 1},
    {"ExitEndsAnalysis", "analyze exit", &analyseMode, 0},
    {"ExitKeepsForce", "analyze exit", &forceMode, 1},
    {"NewAfterAnalyzeKeepsForce", "analyze new", &forceMode, 1},
    {"NewAfterAnalyzeKeepsBookOff", "analyze new", &bookEnabled, 0},
    {"NewLeavesForce", "force new", &forceMode, 0},
    {"NewEngineBlack", "go new", &opponentSide, WHITE},
    {"BkSwitchesOff", "bk", &bookEnabled, 0},
    {"BkTwiceSwitchesBack", "bk bk", &bookEnabled, 1},
    {"BookIsBk", "book", &bookEnabled, 0},
    {"HintRequests", "hint", &hintRequested, 1},
    {"PostOn", "post", &postThinking, 1},
    {"NopostOff", "post nopost", &postThinking, 0},
    {"XboardMode", "xboard", &xboardMode, 1},
    {"PonderSwitchesOff", "ponder", &ponderEnabled, 0},
    {"PonderTwiceUnchanged", "ponder ponder", &ponderEnabled, 1},
    {"NoponderOff", "noponder", &ponderEnabled, 0},
    {"EasyOff", "easy", &ponderEnabled, 0},
    {"HardOn", "easy hard", &ponderEnabled, 1},
    {"QuitStops", "quit", &running, 0},
    {"QuitEndsGame", "quit", &gameOver, 1},
    {"CaseMatters", "Force", &forceMode, 0},
};

class FlagCommand : public XboardSession, public testing::WithParamInterface<FlagCase> {};

TEST_P(FlagCommand, SetsItsFlag) {
    const FlagCase& c = GetParam();
    // The printed text is ignored here; only the flag decides.
    interpret(c.input);
    EXPECT_EQ(*c.flag, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Commands, FlagCommand, testing::ValuesIn(flagCases), caseName<FlagCase>);

// ---- Words that are no command ---------------------------------------------------------------

struct WordCase {
    const char* name;
    const char* input;
    const char* output;
};

// Words after an unknown one are not skipped as its arguments: protover 2 gives two error lines.
// The long word has 80 characters and is echoed with its first 63 (six groups of ten and three g);
// the other 17 are dropped, not reported as a second word. For hash, an unreadable size is echoed
// but one out of range is refused silently.
const WordCase wordCases[] = {
    {"UnknownWord", "foo", "Errore[foo]\n"},
    {"ShoutIsACommand", "shout", ""},
    {"ProtoverAndItsNumber", "protover 2", "Errore[protover]\nErrore[2]\n"},
    {"IllegalMove", "e2e5", "Errore[e2e5]\n"},
    {"LegalMovePlaysSilently", "e2e4", ""},
    {"ResultWordsOneByOne", "result 1-0 {Vince}", "Errore[result]\nErrore[1-0]\nErrore[{Vince}]\n"},
    {"LongWordCut",
     "aaaaaaaaaabbbbbbbbbbccccccccccddddddddddeeeeeeeeeeffffffffffgggggggggghhhhhhhhhh",
     "Errore[aaaaaaaaaabbbbbbbbbbccccccccccddddddddddeeeeeeeeeeffffffffffggg]\n"},
    {"HashWithoutNumber", "hash x", "Errore[x]\n"},
    {"HashOutOfRange", "hash 0 hash 99999", ""},
};

class UnknownWord : public XboardSession, public testing::WithParamInterface<WordCase> {};

TEST_P(UnknownWord, IsAnsweredByItsErrorLine) {
    const WordCase& c = GetParam();
    EXPECT_EQ(interpret(c.input), c.output);
}

INSTANTIATE_TEST_SUITE_P(Commands, UnknownWord, testing::ValuesIn(wordCases), caseName<WordCase>);

// ---- Set-ups ------------------------------------------------------------------------------

struct SetupCase {
    const char* name;
    const char* input;
    // The first four FEN fields; the move counters are covered by gamePly and by a separate test.
    const char* expectedFields;  // the current position afterwards
    // Counts half-moves from 1. With a move number n, setboard gives 2 * (n - 1) + 1 for White to
    // move and one more for Black: move 40 with Black to move gives 80. The white and black
    // commands change the side but not this count.
    int gamePly;
    // An accepted setboard makes this the side to move, whereas edit leaves it as it was.
    int opponentSide;
    const char* output;
    // 0 skips the record checks; it does not assert that the record is unchanged.
    int recordStarts;  // the position is the record's new start
};

// Refused rows expect the position from before the command, with the moves played so far still on
// the board. In edit, # empties the board, c changes the colour of the pieces that follow, X
// empties a square and a word starting with a dot ends it; entries without a valid square are
// ignored. Castling rights are granted for a king and rook on their home squares, so with h1
// emptied White keeps only Q. The counters after setboard must both stand on its line, otherwise
// they are answered as words.
const SetupCase setupCases[] = {
    {"SetboardWhite", "setboard 4k3/8/8/8/8/8/8/4K2R w K -", "4k3/8/8/8/8/8/8/4K2R w K -", 1, WHITE,
     "", 1},
    {"SetboardBlack", "setboard 4k3/8/8/8/8/8/8/4K2R b - -", "4k3/8/8/8/8/8/8/4K2R b - -", 2, BLACK,
     "", 1},
    {"SetboardNoKingRefused", "e2e4 setboard 8/8/8/8/8/8/8/4K3 w - -",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", 2, WHITE,
     "Errore(posizione non valida)\n", 0},
    {"SetboardTwoKingsRefused", "setboard 4k3/8/8/8/8/8/8/3KK3 w - -", START_FIELDS, 1, WHITE,
     "Errore(posizione non valida)\n", 0},
    {"SetboardPawnOnLastRankRefused", "setboard 4k2P/8/8/8/8/8/8/4K3 w - -", START_FIELDS, 1, WHITE,
     "Errore(posizione non valida)\n", 0},
    {"SetboardSideNotToMoveInCheckRefused", "setboard 4k3/8/8/8/8/8/8/4R1K1 w - -", START_FIELDS, 1,
     WHITE, "Errore(posizione non valida)\n", 0},
    {"EditPlacesPieces", "edit # Ke1 Qd1 c Ke8 .", "4k3/8/8/8/8/8/8/3QK3 w - -", 1, WHITE, "", 1},
    {"EditGrantsCastlingAtHome", "edit .", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
     1, WHITE, "", 1},
    {"EditGrantsNoCastlingAwayFromHome", "edit Xh1 c Ke7 Xe8 .",
     "rnbq1bnr/ppppkppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w Q -", 1, WHITE, "", 1},
    {"EditLowerCaseIgnoredUpperXEmpties", "edit xe4 Xe2 Pz9 Q .",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPP1PPP/RNBQKBNR w KQkq -", 1, WHITE, "", 1},
    {"EditWordsByFirstCharacter", "edit #all Ke1xyz clear Ke8 .end", "4k3/8/8/8/8/8/8/4K3 w - -", 1,
     WHITE, "", 1},
    {"EditKeepsSideAndPly", "e2e4 edit Pd5 .",
     "rnbqkbnr/pppppppp/8/3P4/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", 2, WHITE, "", 1},
    {"EditWithoutBlackKingRefused", "edit # Ke1 .", START_FIELDS, 1, WHITE,
     "Errore(posizione non valida)\n", 0},
    {"NewAfterMoves", "e2e4 e7e5 new", START_FIELDS, 1, WHITE, "", 1},
    {"WhiteCommand", "e2e4 white", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", 2,
     WHITE, "", 1},
    {"BlackCommand", "black", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 1, BLACK, "",
     1},
    {"SideChangeDropsEnPassant",
     "setboard rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 white",
     "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR w KQkq -", 2, WHITE, "", 1},
    {"SetboardCountersOnItsLine", "setboard 4k3/8/8/8/8/8/8/4K2R b K - 12 40",
     "4k3/8/8/8/8/8/8/4K2R b K -", 80, BLACK, "", 1},
    {"SetboardOneCounterIsAWord", "setboard 4k3/8/8/8/8/8/8/4K2R w K - 12\n40",
     "4k3/8/8/8/8/8/8/4K2R w K -", 1, WHITE, "Errore[12]\nErrore[40]\n", 1},
    {"SetboardCountersBeyondAnyGameIgnored", "setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 99999",
     "4k3/8/8/8/8/8/8/4K2R w K -", 1, WHITE, "", 1},
    {"SideChangeThatExposesKingRefused", "setboard 4k3/8/8/8/8/8/8/4R1K1 b - - white",
     "4k3/8/8/8/8/8/8/4R1K1 b - -", 2, BLACK, "Errore(posizione non valida)\n", 0},
};

class Setup : public XboardSession, public testing::WithParamInterface<SetupCase> {};

TEST_P(Setup, GivesThePosition) {
    const SetupCase& c = GetParam();
    EXPECT_EQ(interpret(c.input), c.output);
    // Built from the fields without going through the commands, so it is an independent yardstick.
    Position expected = positionFrom(c.expectedFields);
    EXPECT_EQ(currentPosition.key, expected.key);
    EXPECT_EQ(currentPosition.sideToMove, expected.sideToMove);
    EXPECT_EQ(currentPosition.castleRights, expected.castleRights);
    EXPECT_EQ(currentPosition.inCheck, expected.inCheck);
    EXPECT_EQ(gamePly, c.gamePly);
    EXPECT_EQ(opponentSide, c.opponentSide);
    EXPECT_EQ(gameOver, 0);
    EXPECT_EQ(positionIsConsistent(currentPosition), 1);
    // The record starts at the position: its key is entered for the current ply.
    if (c.recordStarts) {
        // The entry is looked up at the ply just checked: after counters 12 40 with Black to move
        // that is index 80, not the first one.
        EXPECT_EQ(keyHistory[gamePly], currentPosition.key);
        EXPECT_EQ(startPosition.key, currentPosition.key);
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, Setup, testing::ValuesIn(setupCases), caseName<SetupCase>);

TEST_F(XboardSession, SetboardRestoresMovesToGoOnly) {
    interpret("level 40 5 0 e2e4 time 500");
    // Stands for a time control already partly used. The restored 40 comes from the earlier level
    // command, while the 500 must survive: setboard does not reset the clock as new does.
    movesToGo = 12;
    interpret("setboard 4k3/8/8/8/8/8/8/4K2R w K -");
    EXPECT_EQ(movesToGo, 40);
    EXPECT_FLOAT_EQ(timeLeft, 500);
}

TEST_F(XboardSession, SetboardCountersSetTheFiftyMoveClock) {
    EXPECT_EQ(interpret("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 37 12"), "");
    EXPECT_EQ(currentPosition.halfmoveClock, 37);
    EXPECT_EQ(startPosition.halfmoveClock, 37);
    // Move 12 with White to move: 2 * (12 - 1) + 1 = 23.
    EXPECT_EQ(gamePly, 23);
    // Undo goes back no further than the set-up position.
    interpret("e2e4 undo undo");
    // The first undo takes e2e4 back; the second finds nothing left to take and must not go below
    // 23.
    EXPECT_EQ(gamePly, 23);
    EXPECT_EQ(currentPosition.key, startPosition.key);
}

// ---- What the last search leaves behind ---------------------------------------------------

struct ForgetCase {
    const char* name;
    const char* before;  // words played first
    const char* command;
    // Must be 0 or 1, as the test also uses 1 - forgets. Commands that are refused or change
    // nothing expect 0, and so does a move played on the board.
    int forgets;  // the line and the ponder result are gone afterwards
};

// Every command that replaces the position or takes moves back, other than a move played on it.
const ForgetCase forgetCases[] = {
    {"New", "e2e4 e7e5", "new", 1},
    {"Setboard", "", "setboard 4k3/8/8/8/8/8/8/4K2R w K -", 1},
    {"Edit", "", "edit Xa2 .", 1},
    {"Undo", "e2e4 e7e5", "undo", 1},
    {"Remove", "e2e4 e7e5", "remove", 1},
    {"White", "e2e4", "white", 1},
    {"Black", "", "black", 1},
    {"MovePlayed", "e2e4", "e7e5", 0},
    {"SetboardRefused", "", "setboard 8/8/8/8/8/8/8/4K3 w - -", 0},
    {"UndoRefused", "", "undo", 0},
    {"SideAlreadyToMove", "", "white", 0},
    {"Force", "", "force", 0},
};

class ForgetLastSearch : public XboardSession, public testing::WithParamInterface<ForgetCase> {};

TEST_P(ForgetLastSearch, WhenThePositionIsReplaced) {
    const ForgetCase& c = GetParam();
    // Runs before the values are planted, since these commands could clear them themselves.
    interpret(c.before);
    // What a search and a ponder search leave: a best move, an expected reply, a ponder result.
    const Move expected = generatedMove(positionFrom(START_FIELDS), "g1f3");
    // 0 is what a cleared move looks like, so with a zero move the checks below could not tell
    // kept from forgotten.
    ASSERT_NE(expected, 0);
    gameSearch.main.pvTable[0][0] = expected;
    gameSearch.main.pvTable[0][1] = expected;
    SearchManager& search = gameSearch;
    search.ponderDone = 1;
    search.ponderMove = expected;
    search.ponderElapsed = 50;
    interpret(c.command);
    // gone needs all five values cleared and kept needs all five intact. If only some were cleared
    // both would be 0, and one of the two expectations would fail whichever result the row asks
    // for.
    const int gone = gameSearch.main.pvTable[0][0] == 0 && gameSearch.main.pvTable[0][1] == 0 &&
                     search.ponderDone == 0 && search.ponderMove == 0 && search.ponderElapsed == 0;
    const int kept = gameSearch.main.pvTable[0][0] == expected &&
                     gameSearch.main.pvTable[0][1] == expected && search.ponderDone == 1 &&
                     search.ponderMove == expected && search.ponderElapsed == 50;
    EXPECT_EQ(gone, c.forgets);
    EXPECT_EQ(kept, 1 - c.forgets);
    // gameSearch is global: rows that keep the planted values would otherwise hand them to the
    // next test.
    gameSearch.forgetLastSearch();
}

INSTANTIATE_TEST_SUITE_P(Commands, ForgetLastSearch, testing::ValuesIn(forgetCases),
                         caseName<ForgetCase>);

// The castling and en passant fields are missing when the input ends, so the half-read position is
// dropped without an error line and the loop stops.
TEST_F(XboardSession, SetboardCutShortByEndOfInputChangesNothing) {
    std::string output = run("setboard 4k3/8/8/8/8/8/8/4K2R w");
    EXPECT_EQ(output, "");
    EXPECT_EQ(running, 0);
    EXPECT_EQ(currentPosition.key, positionFrom(START_FIELDS).key);
}

// The board is emptied and a king placed before the input ends, yet the current position keeps its
// key: without the closing dot, edits do not take effect.
TEST_F(XboardSession, EndOfInputInsideEditStopsWithBoardUnchanged) {
    EXPECT_EQ(run("edit # Ke1"), "");
    EXPECT_EQ(running, 0);
    EXPECT_EQ(currentPosition.key, positionFrom(START_FIELDS).key);
}

TEST_F(XboardSession, EndOfInputStopsTheLoopAsQuit) {
    run("force e2e4");
    EXPECT_EQ(running, 0);
    EXPECT_EQ(gameOver, 1);
    // The move before the end of input was still played, which took the ply from 1 to 2.
    EXPECT_EQ(gamePly, 2);
}

TEST_F(XboardSession, NewClearsBookMissesAndRestoresTheGame) {
    interpret("e2e4 e7e5");
    // Set by hand, as the two moves before it are not relied on to produce misses.
    bookMisses = 2;
    interpret("new");
    EXPECT_EQ(bookMisses, 0);
    EXPECT_EQ(gamePly, 1);
    EXPECT_EQ(gameOver, 0);
}

TEST_F(XboardSession, ScoreGivesTheMoveToInput) {
    // At the start go gives the engine White and leaves opponentSide at BLACK, so the WHITE
    // expected below can only come from score.
    interpret("go score");
    EXPECT_EQ(opponentSide, WHITE);
}

}  // namespace
