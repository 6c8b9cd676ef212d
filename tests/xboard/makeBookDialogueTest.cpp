/*
 * Drives the makebook command through its questions and compares the prompts printed, the book
 * written and the flags left behind. The fixture feeds the answers as interpreter input and
 * returns the captured output; two tables of cases cover finished dialogues and input that stops
 * at a question. The in-process tests change global game state, so SetUp saves running, gameOver
 * and currentPosition and TearDown puts them back. Outside Windows the real program is run as
 * well.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "book/makeBook.h"
#include "game/gameControl.h"
#include "system/inputPolling.h"
#include "tests/board/boardTestSupport.h"
#include "tests/book/bookTestSupport.h"
#include "tests/support/pipedProgram.h"
#include "tests/support/programTexts.h"
#include "xboard/commands.h"
#include "xboard/xboardState.h"

namespace {

const std::string CLOSING =
    "Compattazione dati in corso ....\n Scrittura Libro in corso...\n"
    "Procedura di creazione Libro terminata.\n";

// Game a has marked moves only, game b unmarked ones only.
const char* const GAMES = "[Event \"a\"]\n1.e4! e5 2.Nf3!\n\n[Event \"b\"]\n1.d4 d5\n";

// Runs the command on the given answers with the game-control flags restored afterwards.
class MakeBookDialogue : public ScratchDirectory {
protected:
    // The base runs first, so that games.pgn lands in the scratch directory, where the bare names
    // in the answers are looked up.
    void SetUp() override {
        ScratchDirectory::SetUp();
        savedRunning = running;
        savedGameOver = gameOver;
        savedPosition = currentPosition;
        writeFile("games.pgn", GAMES);
    }
    void TearDown() override {
        useStandardInput();
        running = savedRunning;
        gameOver = savedGameOver;
        currentPosition = savedPosition;
        ScratchDirectory::TearDown();
    }
    // The command as the interpreter runs it, which decides what the end of input means.
    std::string talk(const std::string& answers) {
        setInputText(answers);
        // Set to the opposite of what the end of input leaves (running 0, gameOver 1), so those
        // tests see a real change.
        running = 1;
        gameOver = 0;
        currentPosition = startingPosition();
        // The interpreter acts on the word already in commandWord, so the answers start with the
        // first reply and not with makebook itself.
        std::snprintf(commandWord, sizeof commandWord, "makebook");
        testing::internal::CaptureStdout();
        interpretCommand();
        return testing::internal::GetCapturedStdout();
    }

    int savedRunning = 1;
    int savedGameOver = 0;
    Position savedPosition = {};
};

struct DialogueCase {
    const char* name;
    std::string answers;
    std::string output;
    std::vector<const char*> book;  // positions in the book "out.obk" (weight 1 each)
};

// A first book keeps marked moves: of 1.e4! e5 2.Nf3! the positions after e4 and after Nf3, but
// not the one after e5. The other books here take the unmarked game down to a depth in plies: 2
// keeps d4 and d5, 1 keeps d4 alone. The answers s and si mean a first book, a capital S does not.
// dieci and -x each bring the depth question back, so it is printed three times, while 1mossa is
// read as 1.
std::vector<DialogueCase> dialogueCases() {
    return {
        {"FirstBook",
         "games.pgn s out.obk",
         ASK_TEXT + ASK_FIRST + ASK_BOOK + WORKING + CLOSING,
         {"e2e4", "e2e4 e7e5 g1f3"}},
        {"FirstBookAnsweredWithAWord",
         "games.pgn\nsi\nout.obk\n",
         ASK_TEXT + ASK_FIRST + ASK_BOOK + WORKING + CLOSING,
         {"e2e4", "e2e4 e7e5 g1f3"}},
        {"OtherBookAsksDepth",
         "games.pgn n 2 out.obk",
         ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_BOOK + WORKING + CLOSING,
         {"d2d4", "d2d4 d7d5"}},
        {"UpperCaseIsNoFirstBook",
         "games.pgn S 1 out.obk",
         ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_BOOK + WORKING + CLOSING,
         {"d2d4"}},
        {"DepthThatIsNoNumberIsAskedAgain",
         "games.pgn n dieci -x 1 out.obk",
         ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_DEPTH + ASK_DEPTH + ASK_BOOK + WORKING + CLOSING,
         {"d2d4"}},
        {"DepthTakesTheLeadingNumber",
         "games.pgn n 1mossa out.obk",
         ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_BOOK + WORKING + CLOSING,
         {"d2d4"}},
        {"HugeDepthKeepsWholeGames",
         "games.pgn n 99999999999999999999 out.obk",
         ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_BOOK + WORKING + CLOSING,
         {"d2d4", "d2d4 d7d5"}},
    };
}

class MakeBookAnswers : public MakeBookDialogue,
                        public testing::WithParamInterface<DialogueCase> {};
TEST_P(MakeBookAnswers, PromptsAndBook) {
    const DialogueCase& c = GetParam();
    EXPECT_EQ(talk(c.answers), c.output);
    std::vector<BookEntry> book = readBookEntries("out.obk");
    // With the weight checks below, an equal count proves that the book holds no position beyond
    // those listed.
    EXPECT_EQ(book.size(), c.book.size());
    for (const char* moves : c.book)
        EXPECT_EQ(weightIn(book, positionAfter(moves).key), 1) << moves;
    EXPECT_EQ(running, 1);
}
INSTANTIATE_TEST_SUITE_P(Book, MakeBookAnswers, testing::ValuesIn(dialogueCases()),
                         caseName<DialogueCase>);

struct EndOfInputCase {
    const char* name;
    std::string answers;
    std::string output;
};
// Each output ends with the question that found no answer. After s the depth is not asked; dieci
// is no number, so the depth is asked a second time before the input runs out.
const EndOfInputCase endOfInputCases[] = {
    {"BeforeTextName", "", ASK_TEXT},
    {"BeforeKindOfBook", "games.pgn", ASK_TEXT + ASK_FIRST},
    {"BeforeDepth", "games.pgn n", ASK_TEXT + ASK_FIRST + ASK_DEPTH},
    {"AfterUnreadableDepth", "games.pgn n dieci", ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_DEPTH},
    {"BeforeBookName", "games.pgn s\n", ASK_TEXT + ASK_FIRST + ASK_BOOK},
};
class MakeBookEndOfInput : public MakeBookDialogue,
                           public testing::WithParamInterface<EndOfInputCase> {};
TEST_P(MakeBookEndOfInput, EndsCommandAndProgram) {
    const EndOfInputCase& c = GetParam();
    EXPECT_EQ(talk(c.answers), c.output);
    EXPECT_EQ(running, 0);
    EXPECT_EQ(gameOver, 1);
    // games.pgn comes from SetUp; an abandoned dialogue must leave no book file, not even an empty
    // one.
    EXPECT_EQ(directoryEntries(directory), std::vector<std::string>{"games.pgn"});
}
INSTANTIATE_TEST_SUITE_P(Book, MakeBookEndOfInput, testing::ValuesIn(endOfInputCases),
                         caseName<EndOfInputCase>);

TEST_F(MakeBookDialogue, MissingTextFileIsReported) {
    // The missing file is reported only after the last question and WORKING, so the prompts are
    // those of a good run; the program then goes on.
    EXPECT_EQ(talk("absent.pgn n 5 out.obk"),
              ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_BOOK + WORKING + "File non trovato !\n");
    EXPECT_FALSE(fileExists("out.obk"));
    EXPECT_EQ(running, 1);
}

TEST_F(MakeBookDialogue, NamesLongerThanTheOldBuffersAreUsedWhole) {
    // The names come to 154 and 204 characters; a name cut short would miss the text file or put
    // the book under another name.
    std::string textName = std::string(150, 't') + ".pgn";
    std::string bookName = std::string(200, 'b') + ".obk";
    writeFile(textName, GAMES);
    talk(textName + " n 1 " + bookName);
    EXPECT_EQ(readBookEntries(bookName).size(), 1u);
}

// The command as a user meets it: typed to the program, answered, and the program goes on.
// (The Linux program, whose path only the Linux tests know; the Windows tests make a book with
// falconte.exe in their sessions.)
#ifndef _WIN32
TEST_F(MakeBookDialogue, ProgramBuildsBookAndEndsAtEndOfInput) {
    // In this scratch directory, the answers as the program's whole input.
    const ProgramLaunch run = {
        .executable = FALCONTE_BINARY, .arguments = {"xboard"}, .inputFile = "answers.txt"};
    writeFile("answers.txt", "makebook\ngames.pgn\nn\n2\nout.obk\nquit\n");
    int exitCode = -1;
    std::string log = runToEnd(run, "", 60, &exitCode);
    ASSERT_NE(exitCode, -1) << "still running after 60 s";
    EXPECT_EQ(exitCode, 0);
    // Searched for, not compared whole: the program may print text of its own around the dialogue.
    EXPECT_NE(log.find(ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_BOOK + WORKING + CLOSING),
              std::string::npos)
        << log;
    std::vector<BookEntry> book = readBookEntries("out.obk");
    EXPECT_EQ(book.size(), 2u);
    EXPECT_EQ(weightIn(book, positionAfter("d2d4 d7d5").key), 1);

    // Input that ends inside the dialogue ends the program instead of leaving it waiting.
    writeFile("answers.txt", "makebook\ngames.pgn\nn\n");
    runToEnd(run, "", 60, &exitCode);
    ASSERT_NE(exitCode, -1) << "still running after 60 s";
    EXPECT_EQ(exitCode, 0);
}
#endif

}  // namespace
