#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "system/inputPolling.h"
#include "tests/support/caseTables.h"

#ifdef _WIN32
#include <windows.h>

#include "tests/support/consoleKeys.h"
#else
#include <unistd.h>
#endif

namespace {

// The next word of the input, or "<end>" when none is left.
std::string nextWord() {
    char buffer[64];
    return readWord(buffer, sizeof buffer) ? buffer : "<end>";
}

// Standard input replaced by a pipe the test writes into, restored afterwards: on Windows an
// anonymous pipe in place of the standard-input handle, as an interface starts the program.
class PipeInput : public testing::Test {
protected:
#ifdef _WIN32
    void SetUp() override {
        savedInput = GetStdHandle(STD_INPUT_HANDLE);
        HANDLE readEnd = nullptr;
        ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
        ASSERT_TRUE(SetStdHandle(STD_INPUT_HANDLE, readEnd));
        useStandardInput();
    }
    void TearDown() override {
        if (writeEnd != nullptr) CloseHandle(writeEnd);
        HANDLE replaced = GetStdHandle(STD_INPUT_HANDLE);
        SetStdHandle(STD_INPUT_HANDLE, savedInput);
        if (replaced != nullptr && replaced != INVALID_HANDLE_VALUE && replaced != savedInput)
            CloseHandle(replaced);
        useStandardInput();
    }
    void send(const std::string& text) {
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(writeEnd, text.data(), DWORD(text.size()), &written, nullptr));
        ASSERT_EQ(written, DWORD(text.size()));
    }
    void closeInput() {
        CloseHandle(writeEnd);
        writeEnd = nullptr;
    }
    // Standard input that is no pipe: a file holding the text (the query about waiting bytes
    // fails on it), or no handle at all (a program started without standard input).
    void inputFromFile(const std::string& text) {
        char folder[MAX_PATH + 1];
        char name[MAX_PATH + 1];
        ASSERT_NE(GetTempPathA(sizeof folder, folder), 0u);
        ASSERT_NE(GetTempFileNameA(folder, "fal", 0, name), 0u);
        HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr));
        ASSERT_NE(SetFilePointer(file, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        replaceInput(file);
    }
    void noInput() { replaceInput(nullptr); }
    void replaceInput(HANDLE handle) {
        HANDLE pipeEnd = GetStdHandle(STD_INPUT_HANDLE);
        ASSERT_TRUE(SetStdHandle(STD_INPUT_HANDLE, handle));
        CloseHandle(pipeEnd);
        useStandardInput();
    }

    HANDLE savedInput = nullptr;
    HANDLE writeEnd = nullptr;
#else
    void SetUp() override {
        savedInput = dup(STDIN_FILENO);
        ASSERT_GE(savedInput, 0);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        ASSERT_GE(dup2(ends[0], STDIN_FILENO), 0);
        close(ends[0]);
        writeEnd = ends[1];
        useStandardInput();
    }
    void TearDown() override {
        if (writeEnd >= 0) close(writeEnd);
        dup2(savedInput, STDIN_FILENO);
        close(savedInput);
        useStandardInput();
    }
    void send(const std::string& text) {
        ASSERT_EQ(write(writeEnd, text.data(), text.size()), ssize_t(text.size()));
    }
    void closeInput() {
        close(writeEnd);
        writeEnd = -1;
    }
    // Standard input that is no pipe: a file holding the text, or no descriptor at all.
    void inputFromFile(const std::string& text) {
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
        std::rewind(file);
        ASSERT_GE(dup2(fileno(file), STDIN_FILENO), 0);
        std::fclose(file);
        useStandardInput();
    }
    void noInput() {
        close(STDIN_FILENO);
        useStandardInput();
    }

    int savedInput = -1;
    int writeEnd = -1;
#endif
};

TEST_F(PipeInput, NothingWrittenNothingPending) { EXPECT_EQ(wordWaiting(), 0); }

TEST_F(PipeInput, WordInPipeIsPendingAndNotConsumed) {
    send("e2e4\n");
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "e2e4");
}

TEST_F(PipeInput, LineEndLeftBehindIsNotPending) {
    send("e2e4\n");
    EXPECT_EQ(nextWord(), "e2e4");
    EXPECT_EQ(wordWaiting(), 0);
    send("\n  \t");
    EXPECT_EQ(wordWaiting(), 0);
    send("quit");
    EXPECT_NE(wordWaiting(), 0);
}

// The classic fault: bytes already pulled from the descriptor are invisible to a poll of it.
TEST_F(PipeInput, WordAlreadyBufferedIsPending) {
    send("e2e4 e7e5\n");
    EXPECT_EQ(nextWord(), "e2e4");
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "e7e5");
    EXPECT_EQ(wordWaiting(), 0);
}

// A line end written as CR LF leaves two characters behind the word: still no reason to stop.
TEST_F(PipeInput, CrLfLineEndLeftBehindIsNotPending) {
    send("e2e4\r\n");
    EXPECT_EQ(nextWord(), "e2e4");
    EXPECT_EQ(wordWaiting(), 0);
    send("\r\n\r\n");
    EXPECT_EQ(wordWaiting(), 0);
    send("quit\r\n");
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "quit");
    EXPECT_EQ(wordWaiting(), 0);
}

// What cannot be asked for waiting bytes counts as input waiting, and nothing is lost by asking.
TEST_F(PipeInput, InputFromAFileIsWaitingAndReadWhole) {
    inputFromFile("force\r\ne2e4\n");
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "force");
    EXPECT_EQ(nextWord(), "e2e4");
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "<end>");
    EXPECT_EQ(inputExhausted(), 1);
}

TEST_F(PipeInput, NoStandardInputIsWaitingAndEndsTheInput) {
    noInput();
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "<end>");
    EXPECT_EQ(inputExhausted(), 1);
}

TEST_F(PipeInput, EndOfInputIsPendingSoTheLoopCanStop) {
    closeInput();
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "<end>");
    EXPECT_EQ(inputExhausted(), 1);
}

TEST_F(PipeInput, WordSplitAcrossWritesReadWhole) {
    send("e2");
    EXPECT_NE(wordWaiting(), 0);
    send("e4 ");
    EXPECT_EQ(nextWord(), "e2e4");
}

#ifdef _WIN32
// ---- Typed in a Windows console ----------------------------------------------------------------

// Standard input is the test program's console, typed into key by key as in cmd. A console
// holds key presses, not bytes: a pipe's question about waiting bytes cannot see them.
class ConsoleInput : public testing::Test {
protected:
    void SetUp() override {
        console = consoleInput();
        ASSERT_NE(console, nullptr) << "no console (under Wine a console needs a display)";
        FlushConsoleInputBuffer(console);
        savedInput = GetStdHandle(STD_INPUT_HANDLE);
        ASSERT_TRUE(SetStdHandle(STD_INPUT_HANDLE, console));
        useStandardInput();
    }
    void TearDown() override {
        if (console != nullptr) FlushConsoleInputBuffer(console);
        SetStdHandle(STD_INPUT_HANDLE, savedInput);
        useStandardInput();
    }
    void type(const std::string& text) { ASSERT_TRUE(typeKeys(console, text)); }

    HANDLE console = nullptr;
    HANDLE savedInput = nullptr;
};

struct TypedCase {
    const char* name;
    const char* typed;  // '\r' is the Enter key
    int pending;        // wordWaiting: a word has been typed and its line ended
    int line;           // lineWaiting: a line has been ended
    const char* word;   // what is read then, when a line was ended
};

const TypedCase typedCases[] = {
    {"NothingTyped", "", 0, 0, nullptr},
    {"WordWithoutEnterIsNoInputYet", "exi", 0, 0, nullptr},
    {"ExitAndEnter", "exit\r", 1, 1, "exit"},
    {"StopAndEnter", "stop\r", 1, 1, "stop"},
    {"MoveNowAndEnter", "?\r", 1, 1, "?"},
    {"BlanksBeforeTheWord", "  quit\r", 1, 1, "quit"},
    // Like a line end left behind in a pipe, an empty line is no reason to stop a search.
    {"EnterAloneIsNoWord", "\r", 0, 1, nullptr},
};

class TypedInConsole : public ConsoleInput, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedInConsole, IsNoticedOnceItsLineEnds) {
    const TypedCase& c = GetParam();
    type(c.typed);
    EXPECT_EQ(wordWaiting(), c.pending);
    EXPECT_EQ(wordWaiting(), c.pending);
    EXPECT_EQ(lineWaiting(), c.line);
    if (c.word != nullptr) {
        EXPECT_EQ(nextWord(), c.word);
    }
}

INSTANTIATE_TEST_SUITE_P(InputPolling, TypedInConsole, testing::ValuesIn(typedCases),
                         caseName<TypedCase>);

// The rest of a word typed while the first keys waited: noticed at the Enter key, read whole.
TEST_F(ConsoleInput, WordFinishedLaterIsReadWhole) {
    type("ex");
    EXPECT_EQ(wordWaiting(), 0);
    type("it\r");
    EXPECT_NE(wordWaiting(), 0);
    EXPECT_EQ(nextWord(), "exit");
    EXPECT_EQ(wordWaiting(), 0);
}

#endif

// ---- Reading words and numbers from a text -------------------------------------------------

TEST(ReadInput, WordsAreCutNeverOverrun) {
    setInputText(std::string(100, 'a') + " b");
    char buffer[8];
    ASSERT_EQ(readWord(buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), "aaaaaaa");
    ASSERT_EQ(readWord(buffer, sizeof buffer), 1);
    EXPECT_EQ(std::string(buffer), "b");
    EXPECT_EQ(readWord(buffer, sizeof buffer), 0);
    useStandardInput();
}

struct NumberCase {
    const char* name;
    const char* text;
    int isInteger;  // readInteger, else readNumber
    int read;       // 1 when a number is read
    double value;
    const char* next;  // the word that follows, or "<end>"
};

const NumberCase numberCases[] = {
    {"IntegerPlain", "40 x", 1, 1, 40, "x"},
    {"IntegerNegative", "-7", 1, 1, -7, "<end>"},
    {"IntegerRestStays", "12abc", 1, 1, 12, "abc"},
    {"IntegerFractionRestStays", "1.5", 1, 1, 1, ".5"},
    {"IntegerNoDigits", "abc", 1, 0, 0, "abc"},
    {"IntegerLoneSign", "- 5", 1, 0, 0, "-"},
    {"IntegerOverflow", "99999999999 z", 1, 0, 0, "z"},
    {"IntegerAcrossLines", "\n\n  25\n", 1, 1, 25, "<end>"},
    {"NumberFraction", "12.5 x", 0, 1, 12.5, "x"},
    {"NumberLeadingPoint", ".5", 0, 1, 0.5, "<end>"},
    {"NumberExponent", "1e3", 0, 1, 1000, "<end>"},
    {"NumberIncompleteExponent", "3e", 0, 1, 3, "e"},
    {"NumberNoDigits", ".x", 0, 0, 0, ".x"},
    {"NumberEmpty", "", 0, 0, 0, "<end>"},
};

class ReadNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumbers, LeaveTheRestInTheInput) {
    const NumberCase& c = GetParam();
    setInputText(c.text);
    double value = 0;
    int read;
    if (c.isInteger) {
        int integer = 0;
        read = readInteger(integer);
        value = integer;
    } else {
        read = readNumber(value);
    }
    EXPECT_EQ(read, c.read);
    EXPECT_DOUBLE_EQ(value, c.value);
    EXPECT_EQ(nextWord(), c.next);
    useStandardInput();
}

INSTANTIATE_TEST_SUITE_P(InputPolling, ReadNumbers, testing::ValuesIn(numberCases),
                         caseName<NumberCase>);

// The counters that may close a position text: taken only as a pair on the same line.
struct CountersCase {
    const char* name;
    const char* text;
    int read;
    int first, second;
    const char* next;  // the word that follows, or "<end>"
};

const CountersCase countersCases[] = {
    {"PairOnTheLine", " 12 40\nx", 1, 12, 40, "x"},
    {"PairAtTheEndOfInput", "0 1", 1, 0, 1, "<end>"},
    {"PairBeforeWindowsLineEnd", "5\t6\r\nx", 1, 5, 6, "x"},
    {"ThirdWordStays", "1 2 3", 1, 1, 2, "3"},
    {"SecondOnTheNextLine", "12\n40", 0, 0, 0, "12"},
    {"PairOnTheNextLine", "\n12 40", 0, 0, 0, "12"},
    {"OneNumberThenAWord", "12 go", 0, 0, 0, "12"},
    {"NumberGluedToAWord", "12 40x", 0, 0, 0, "12"},
    {"Signed", "-1 40", 0, 0, 0, "-1"},
    {"TenDigits", "1234567890 1", 0, 0, 0, "1234567890"},
    {"Nothing", "", 0, 0, 0, "<end>"},
};

class ReadCounters : public testing::TestWithParam<CountersCase> {};

TEST_P(ReadCounters, OnlyAsAPairOnTheLine) {
    const CountersCase& c = GetParam();
    setInputText(c.text);
    int first = 0, second = 0;
    EXPECT_EQ(readTwoIntegersOnLine(first, second), c.read);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(nextWord(), c.next);
    useStandardInput();
}

INSTANTIATE_TEST_SUITE_P(InputPolling, ReadCounters, testing::ValuesIn(countersCases),
                         caseName<CountersCase>);

}  // namespace
