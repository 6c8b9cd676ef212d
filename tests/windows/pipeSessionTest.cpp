// falconte.exe as WinBoard and Arena run it: a copy of the program in a folder of its own, started
// from another folder through CreateProcess, talked to through anonymous pipes. The output is
// compared byte for byte with what the Linux program prints for the same input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "tests/board/boardTestSupport.h"
#include "tests/book/bookTestSupport.h"
#include "tests/support/consoleKeys.h"
#include "tests/support/pipedProgram.h"
#include "tests/support/programTexts.h"

// After the program's own headers, as everywhere: Explorer's icons.
#include <shellapi.h>
#include <winver.h>

namespace {

namespace fs = std::filesystem;

// Generous: these bound a hung program, they do not measure it.
constexpr double SESSION_SECONDS = 60;
constexpr double REPLY_SECONDS = 30;

// The folder of this test program; the Windows folder of the build and the sources lie at fixed
// places from it.
fs::path testsFolder() {
    char name[MAX_PATH + 1];
    DWORD length = GetModuleFileNameA(nullptr, name, sizeof name);
    return fs::path(std::string(name, length)).parent_path();
}
fs::path windowsFolder() {
    return fs::weakly_canonical(testsFolder() / FALCONTE_FOLDER_FROM_TESTS);
}
fs::path sourceFolder() { return fs::weakly_canonical(testsFolder() / FALCONTE_SOURCE_FROM_TESTS); }

std::string fileBytes(const fs::path& path) { return readFile(path.string()); }

// The text in double quotes, as a command line takes a path that may hold blanks. (Built by
// appending: GCC 12 takes "\"" + text for an overlapping copy.)
std::string quoted(const std::string& text) {
    std::string out(1, '"');
    out += text;
    out += '"';
    return out;
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// "12. ... Nf3" -> "Nf3" when the move number is the given one; empty for any other line.
std::string engineMove(const std::string& line, int number) {
    std::string prefix = std::to_string(number) + ". ... ";
    if (line.compare(0, prefix.size(), prefix) != 0) return "";
    return line.substr(prefix.size());
}

int isResult(const std::string& line) {
    return line.rfind("1-0 ", 0) == 0 || line.rfind("0-1 ", 0) == 0 ||
           line.rfind("1/2-1/2 ", 0) == 0;
}

// The iteration of a thinking line ("   5     12     34   5678   e4 e5 ..."), else 0.
int thinkingIteration(const std::string& line) {
    int iteration = 0, score = 0, time = 0;
    long long nodes = 0;
    if (std::sscanf(line.c_str(), "%d %d %d %lld", &iteration, &score, &time, &nodes) != 4)
        return 0;
    return iteration;
}

std::string moveText(const Position& position, Move move) {
    char text[8];
    formatMove(position, move, text);
    return text;
}

// A folder "engine" holding a copy of falconte.exe and a folder "work" to start it from, both in
// a scratch folder under the user's temporary folder ("C:\users\...\Temp\falconteWin1a2b3c4d").
class EngineFolder : public testing::Test {
protected:
    void SetUp() override {
        fs::path program = windowsFolder() / "falconte.exe";
        ASSERT_TRUE(fs::exists(program)) << program;
        root = makeScratchDirectory("falconteWin");
        ASSERT_FALSE(root.empty());
        engine = root / "engine";
        work = root / "work";
        fs::create_directory(engine);
        fs::create_directory(work);
        fs::copy_file(program, engine / "falconte.exe");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void besideProgram(const std::string& name, const std::string& bytes) {
        writeFile((engine / name).string(), bytes);
    }
    // The program by its full path in double quotes with the arguments (a word, or none),
    // started in "work", standard error joined to the output as WinBoard has it.
    ProgramLaunch launch(const std::string& argument, const std::string& inputFile = "") const {
        return {.executable = (engine / "falconte.exe").string(),
                .arguments = argument.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{argument},
                .directory = work.string(),
                .inputFile = inputFile,
                .joinStandardError = true};
    }
    // A whole session: the input written at once, the pipe closed, everything printed returned.
    std::string session(const std::string& arguments, const std::string& input,
                        int* exitCode = nullptr) {
        PipedProgram program(launch(arguments));
        EXPECT_TRUE(program.started()) << program.error();
        program.sendRaw(input);
        program.closeInput();
        int code = program.waitExit(SESSION_SECONDS);
        if (exitCode) *exitCode = code;
        return program.output();
    }

    fs::path root;
    fs::path engine;
    fs::path work;
};

// ---- Sessions whose every byte is fixed, with LF and with CR LF line ends --------------------

struct ExactCase {
    const char* name;
    const char* arguments;
    const char* input;
    std::string expected;
};

const ExactCase exactCases[] = {
    {"ConsoleBanner", "", "quit\n", NO_CONFIG + BANNER},
    {"XboardArgumentNoBanner", "xboard", "quit\n", NO_CONFIG_LINE},
    {"EndOfInputQuits", "xboard", "force\ne2e4\n", NO_CONFIG_LINE},
    {"ProtoverAnswer", "xboard", "xboard\nprotover 2\nquit\n",
     NO_CONFIG_LINE + "Errore[protover]\nErrore[2]\n"},
    {"ForceModeBlackMates", "xboard", "new\nforce\nf2f3\ne7e5\ng2g4\nd8h4\nquit\n",
     NO_CONFIG_LINE + "0-1 {Vince il Nero}\n"},
    {"ForceModeRepetition", "xboard",
     "force\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8\nquit\n",
     NO_CONFIG_LINE + "1/2-1/2 {Triplice ripetizione}\n"},
    {"EditThenMate", "xboard", "force\nedit\n#\nKg6\nQb1\nc\nKh8\n.\nb1b8\nquit\n",
     NO_CONFIG_LINE + "1-0 {Vince il Bianco}\n"},
    {"UnknownWordAndIllegalMove", "xboard", "hello\ne2e5\nquit\n",
     NO_CONFIG_LINE + "Errore[hello]\nErrore[e2e5]\n"},
    {"MakebookDialogueWithoutFile", "xboard", "makebook\nnofile.pgn\nn\n5\nout.obk\nquit\n",
     NO_CONFIG_LINE + ASK_TEXT + ASK_FIRST + ASK_DEPTH + ASK_BOOK + WORKING +
         "File non trovato !\n"},
    {"EngineWithoutMoveAsksForReset", "xboard", "setboard k7/8/1Q6/8/8/8/8/4K3 b - -\ngo\nquit\n",
     NO_CONFIG_LINE + "Errore - resettare prego"},
};

class ExactSession : public EngineFolder, public testing::WithParamInterface<ExactCase> {};

TEST_P(ExactSession, PrintsWhatTheLinuxProgramPrints) {
    const ExactCase& c = GetParam();
    for (const std::string& input : {std::string(c.input), withCrLf(c.input)}) {
        SCOPED_TRACE(input.find('\r') != std::string::npos ? "CR LF" : "LF");
        int exitCode = -1;
        EXPECT_EQ(session(c.arguments, input, &exitCode), c.expected);
        EXPECT_EQ(exitCode, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ExactSession, testing::ValuesIn(exactCases), caseName<ExactCase>);

// ---- Where the program finds its settings -----------------------------------------------------

struct InvocationCase {
    const char* name;
    // The program as the command line names it, its first word.
    std::string (*programName)(const fs::path& engine);
    int throughPath;  // the program's folder is the PATH the program is started with
};

const InvocationCase invocationCases[] = {
    {"FullPath", [](const fs::path& engine) { return quoted((engine / "falconte.exe").string()); },
     0},
    {"FullPathWithSlashes",
     [](const fs::path& engine) { return quoted((engine / "falconte.exe").generic_string()); }, 0},
    {"RelativePath", [](const fs::path&) { return std::string("..\\engine\\falconte.exe"); }, 0},
    {"NameFoundThroughPath", [](const fs::path&) { return std::string("falconte"); }, 1},
};

class ProgramFolder : public EngineFolder, public testing::WithParamInterface<InvocationCase> {};

TEST_P(ProgramFolder, SettingsBesideTheProgramAreFound) {
    const InvocationCase& c = GetParam();
    besideProgram("Falconte.cfg", "# beside the program\r\nSTILE 2\r\nTABELLA_HASH 2\r\n");
    for (int withSettings : {1, 0}) {
        if (!withSettings) fs::remove(engine / "Falconte.cfg");
        SCOPED_TRACE(withSettings ? "with Falconte.cfg" : "without Falconte.cfg");
        // CreateProcess looks for a bare name in this program's current folder before the PATH.
        fs::path previous = fs::current_path();
        fs::current_path(work);
        ProgramLaunch named = launch("xboard");
        named.name = c.programName(engine);
        if (c.throughPath) named.searchPath = engine.string();
        PipedProgram program(named);
        fs::current_path(previous);
        ASSERT_TRUE(program.started()) << program.error();
        program.sendRaw("quit\n");
        EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0);
        EXPECT_EQ(program.output(), withSettings ? "" : NO_CONFIG_LINE);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgramFolder, testing::ValuesIn(invocationCases),
                         caseName<InvocationCase>);

// ---- Games, pondering and analysis: searches that input must end -----------------------------

// The engine plays black against moves chosen from the legal ones, thinking on the opponent's
// time; every move it announces must be legal in the game as the interface keeps it.
TEST_F(EngineFolder, PlaysAGameWhilePondering) {
    besideProgram("Falconte.cfg", "TABELLA_HASH 8\n");
    PipedProgram program(launch("xboard"));
    ASSERT_TRUE(program.started()) << program.error();
    ASSERT_TRUE(program.sendRaw("new\nhard\nlevel 0 0:20 0\n"));
    Position game = startingPosition();
    int engineMoves = 0;
    std::string line;
    for (int number = 1; number <= 20; ++number) {
        std::vector<Move> legal = legalMoves(game);
        if (legal.empty()) {
            // Mated or stalemated by the engine's last move: the result follows it.
            ASSERT_TRUE(program.readLine(line, REPLY_SECONDS));
            EXPECT_TRUE(isResult(line)) << line;
            break;
        }
        Move ours = legal[std::size_t(number * 7) % legal.size()];
        ASSERT_TRUE(program.sendRaw(coordinateText(ours) + "\n"));
        ASSERT_EQ(makeMove(game, ours), 1);
        ASSERT_TRUE(program.readLine(line, REPLY_SECONDS)) << "no reply to move " << number;
        if (isResult(line)) break;
        std::string reply = engineMove(line, number);
        ASSERT_FALSE(reply.empty()) << line;
        // The mate sign is the writer's; the reader takes moves without it.
        if (reply.back() == '#') reply.pop_back();
        Move move = parseMove(game, reply.c_str());
        ASSERT_NE(move, 0u) << "not a legal move: " << line;
        ASSERT_EQ(makeMove(game, move), 1) << line;
        ++engineMoves;
    }
    ASSERT_TRUE(program.sendRaw("quit\n"));
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0) << program.output();
    EXPECT_GE(engineMoves, 5) << program.output();
}

struct PonderCase {
    const char* name;
    int expectedReply;  // the opponent plays the move the ponder search assumed
};

const PonderCase ponderCases[] = {{"ExpectedReply", 1}, {"OtherReply", 0}};

class Pondering : public EngineFolder, public testing::WithParamInterface<PonderCase> {};

// The move is written while the ponder search runs, and only input can end that search: without
// it the search would go on to its last iteration, far beyond the time allowed here.
TEST_P(Pondering, EndsWhenTheOpponentMoves) {
    besideProgram("Falconte.cfg", "TABELLA_HASH 8\n");
    PipedProgram program(launch("xboard"));
    ASSERT_TRUE(program.started()) << program.error();
    ASSERT_TRUE(program.sendRaw("new\r\nhard\r\npost\r\nlevel 0 1 0\r\ne2e4\r\n"));
    Position game = positionAfter("e2e4");
    std::string line, reply, hint;
    while (reply.empty() && program.readLine(line, REPLY_SECONDS)) reply = engineMove(line, 1);
    ASSERT_FALSE(reply.empty()) << program.output();
    Move move = parseMove(game, reply.c_str());
    ASSERT_NE(move, 0u) << reply;
    ASSERT_EQ(makeMove(game, move), 1);
    // The ponder search: the move it assumes, then its iterations.
    while (hint.empty() && program.readLine(line, REPLY_SECONDS))
        if (line.rfind("Hint: ", 0) == 0) hint = line.substr(6);
    ASSERT_FALSE(hint.empty()) << program.output();
    int iteration = 0;
    while (iteration < 4 && program.readLine(line, REPLY_SECONDS))
        iteration = thinkingIteration(line);
    ASSERT_GE(iteration, 4) << "the ponder search did not go on:\n" << program.output();

    std::string ours = hint;
    if (!GetParam().expectedReply)
        for (Move legal : legalMoves(game))
            if (moveText(game, legal) != hint) ours = moveText(game, legal);
    ASSERT_NE(parseMove(game, ours.c_str()), 0u) << ours;
    ASSERT_TRUE(program.sendRaw(ours + "\r\n"));
    std::string answer;
    while (answer.empty() && program.readLine(line, REPLY_SECONDS)) answer = engineMove(line, 2);
    EXPECT_FALSE(answer.empty()) << "no answer after " << ours << ":\n" << program.output();
    ASSERT_TRUE(program.sendRaw("quit\r\n"));
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, Pondering, testing::ValuesIn(ponderCases), caseName<PonderCase>);

// Analysis has no time limit of its own: "exit" written while it runs is what ends it.
TEST_F(EngineFolder, AnalysisEndsAtExit) {
    besideProgram("Falconte.cfg", "TABELLA_HASH 8\n");
    PipedProgram program(launch("xboard"));
    ASSERT_TRUE(program.started()) << program.error();
    ASSERT_TRUE(program.sendRaw("post\nanalyze\n"));
    std::string line;
    int iteration = 0;
    while (iteration < 4 && program.readLine(line, REPLY_SECONDS))
        iteration = thinkingIteration(line);
    ASSERT_GE(iteration, 4) << program.output();
    ASSERT_TRUE(program.sendRaw("exit\r\nhello\r\n"));
    int answered = 0;
    while (!answered && program.readLine(line, REPLY_SECONDS)) answered = line == "Errore[hello]";
    EXPECT_TRUE(answered) << program.output();
    ASSERT_TRUE(program.sendRaw("quit\r\n"));
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0);
}

// Standard input that is a file, not a pipe: the question how many bytes wait fails, which counts
// as input waiting, so the analysis gives way at once and the program meets the end of its input.
TEST_F(EngineFolder, InputFromAFileEndsAnalysisAtOnce) {
    besideProgram("Falconte.cfg", "TABELLA_HASH 8\n");
    writeFile((work / "input.txt").string(), "xboard\r\nanalyze\r\n");
    PipedProgram program(launch("xboard", (work / "input.txt").string()));
    ASSERT_TRUE(program.started()) << program.error();
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0) << program.output();
}

// ---- Typed in a console -----------------------------------------------------------------------

// The program started in cmd, whose standard input is the console: what is typed during a search
// are key presses, which a pipe's question about waiting bytes cannot see. A line typed while it
// searches must end the search as the same line through a pipe does.
struct TypedCase {
    const char* name;
    const char* arguments;
    const char* start;   // typed first, to start the search ('\r' is the Enter key)
    int uci;             // the search shows itself by UCI info lines, else by thinking lines
    const char* typed;   // typed once the search has run four iterations
    const char* answer;  // the start of the line that shows the search has ended
};

const TypedCase typedCases[] = {
    {"ExitEndsAnalysis", "xboard", "post\ranalyze\r", 0, "exit\rhello\r", "Errore[hello]"},
    {"MoveNowEndsTheEnginesThinking", "xboard", "post\rlevel 0 60 0\rgo\r", 0, "?\r", "1. ... "},
    {"QuitEndsAnalysis", "xboard", "post\ranalyze\r", 0, "quit\r", nullptr},
    {"StopEndsAnInfiniteUciSearch", "uci",
     "uci\rsetoption name OwnBook value false\rposition startpos\rgo infinite\r", 1, "stop\r",
     "bestmove "},
};

class ConsoleSession : public EngineFolder, public testing::WithParamInterface<TypedCase> {};

TEST_P(ConsoleSession, TypedLineEndsTheSearch) {
    const TypedCase& c = GetParam();
    HANDLE console = consoleInput();
    ASSERT_NE(console, nullptr) << "no console (under Wine a console needs a display)";
    FlushConsoleInputBuffer(console);
    besideProgram("Falconte.cfg", "TABELLA_HASH 8\n");
    PipedProgram program(launch(c.arguments, "CONIN$"));
    ASSERT_TRUE(program.started()) << program.error();
    ASSERT_TRUE(typeKeys(console, c.start));
    std::string line;
    int iteration = 0;
    while (iteration < 4 && program.readLine(line, REPLY_SECONDS)) {
        if (!c.uci)
            iteration = thinkingIteration(line);
        else if (line.rfind("info depth ", 0) == 0)
            iteration = std::atoi(line.c_str() + 11);
    }
    ASSERT_GE(iteration, 4) << program.output();
    ASSERT_TRUE(typeKeys(console, c.typed));
    if (c.answer != nullptr) {
        int answered = 0;
        while (!answered && program.readLine(line, REPLY_SECONDS))
            answered = line.rfind(c.answer, 0) == 0;
        EXPECT_TRUE(answered) << program.output();
        ASSERT_TRUE(typeKeys(console, "quit\r"));
    }
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0) << program.output();
    FlushConsoleInputBuffer(console);
}

INSTANTIATE_TEST_SUITE_P(Windows, ConsoleSession, testing::ValuesIn(typedCases),
                         caseName<TypedCase>);

// ---- UCI ---------------------------------------------------------------------------------------

// A UCI search without a limit hears isready and stop through the pipe while it runs: readyok
// comes with the search still going, and stop ends it with a legal move.
TEST_F(EngineFolder, UciAnswersIsreadyAndStopDuringASearch) {
    besideProgram("Falconte.cfg", "TABELLA_HASH 8\n");
    PipedProgram program(launch("uci"));
    ASSERT_TRUE(program.started()) << program.error();
    ASSERT_TRUE(program.sendRaw("uci\r\nisready\r\n"));
    std::string line;
    int ready = 0;
    while (!ready && program.readLine(line, REPLY_SECONDS)) ready = line == "readyok";
    ASSERT_TRUE(ready) << program.output();
    ASSERT_TRUE(
        program.sendRaw("setoption name OwnBook value false\r\n"
                        "position startpos moves e2e4\r\ngo infinite\r\n"));
    int depth = 0;
    while (depth < 4 && program.readLine(line, REPLY_SECONDS))
        if (line.rfind("info depth ", 0) == 0) depth = std::atoi(line.c_str() + 11);
    ASSERT_GE(depth, 4) << program.output();

    ASSERT_TRUE(program.sendRaw("isready\r\n"));
    int answered = 0;
    while (!answered && program.readLine(line, REPLY_SECONDS)) {
        ASSERT_NE(line.rfind("bestmove", 0), 0u) << "the search ended before readyok";
        answered = line == "readyok";
    }
    ASSERT_TRUE(answered) << program.output();
    ASSERT_TRUE(program.sendRaw("stop\r\n"));
    std::string best;
    while (best.empty() && program.readLine(line, REPLY_SECONDS))
        if (line.rfind("bestmove ", 0) == 0) best = line.substr(9, line.find(' ', 9) - 9);
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4");
    int legal = 0;
    for (Move move : legalMoves(position)) legal |= coordinateText(move) == best;
    EXPECT_TRUE(legal) << best;
    ASSERT_TRUE(program.sendRaw("quit\r\n"));
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0);
}

// Input from a file: its end, met while a search without a limit runs, ends the session.
TEST_F(EngineFolder, UciInputFromAFileEndsASearchAtItsEnd) {
    besideProgram("Falconte.cfg", "TABELLA_HASH 8\n");
    writeFile((work / "input.txt").string(), "uci\r\nposition startpos\r\ngo infinite\r\n");
    PipedProgram program(launch("", (work / "input.txt").string()));
    ASSERT_TRUE(program.started()) << program.error();
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0) << program.output();
    EXPECT_NE(program.output().find("uciok"), std::string::npos) << program.output();
}

// ---- Books ------------------------------------------------------------------------------------

// The folder as it is shipped: the program finds the book beside itself and answers 1. e4 from
// it, at once and without thinking lines.
TEST_F(EngineFolder, AnswersFromTheBookBesideIt) {
    for (const char* name : {"Start.obk", "Falconte.cfg"})
        fs::copy_file(windowsFolder() / name, engine / name);
    std::vector<BookEntry> book = readBookEntries((engine / "Start.obk").string());
    ASSERT_FALSE(book.empty());
    Position afterE4 = positionAfter("e2e4");
    std::set<std::string> bookMoves;
    for (Move move : legalMoves(afterE4)) {
        Position next = afterE4;
        makeMove(next, move);
        if (weightIn(book, next.key) > 0) bookMoves.insert(moveText(afterE4, move));
    }
    ASSERT_FALSE(bookMoves.empty());

    PipedProgram program(launch("xboard"));
    ASSERT_TRUE(program.started()) << program.error();
    ASSERT_TRUE(program.sendRaw("new\nnoponder\npost\nlevel 0 1 0\ne2e4\n"));
    std::string line;
    ASSERT_TRUE(program.readLine(line, REPLY_SECONDS)) << program.output();
    std::string reply = engineMove(line, 1);
    EXPECT_EQ(bookMoves.count(reply), 1u) << line;
    ASSERT_TRUE(program.sendRaw("quit\n"));
    EXPECT_EQ(program.waitExit(SESSION_SECONDS), 0);
}

// "makebook" under Windows over the shipped games (one collection with CR LF line ends), with the
// answers the default book is made with: the same bytes as the book the Linux program makes
// (FALCONTE_LINUX_BOOK, else the default book in the sources, which the Linux program made).
TEST_F(EngineFolder, BuildsTheBookTheLinuxProgramBuilds) {
    fs::path games = sourceFolder() / "book" / "games";
    writeFile((work / "games.pgn").string(),
              fileBytes(games / "twic0920.pgn") + "\n" + fileBytes(games / "carlsen.pgn"));
    const char* linuxBook = std::getenv("FALCONTE_LINUX_BOOK");
    fs::path reference =
        linuxBook && *linuxBook ? fs::path(linuxBook) : sourceFolder() / "book" / "Start.obk";
    std::string expected = fileBytes(reference);
    ASSERT_FALSE(expected.empty()) << reference;

    std::string log =
        session("xboard", "makebook\r\ngames.pgn\r\nn\r\n20\r\nStart.obk\r\nquit\r\n");
    EXPECT_NE(log.find("Procedura di creazione Libro terminata.\n"), std::string::npos) << log;
    std::string made = fileBytes(work / "Start.obk");
    EXPECT_EQ(made.size(), expected.size());
    EXPECT_TRUE(made == expected) << "the book differs from " << reference;
}

// ---- What Windows shows of the program ---------------------------------------------------------

// A string of the program's version information, in the language block it is written in.
std::string versionText(const std::vector<char>& information, const char* name) {
    char* text = nullptr;
    UINT length = 0;
    std::string path = std::string("\\StringFileInfo\\041004B0\\") + name;
    if (!VerQueryValueA(information.data(), path.c_str(), reinterpret_cast<void**>(&text),
                        &length) ||
        length == 0)
        return "";
    return std::string(text);
}

// Properties > Details of the falconte.exe a user unzips: the project's version, in the numbers
// and in the texts; and Explorer's icon, which the program must carry at the small and the large
// size.
TEST(ProgramResources, CarryTheProjectVersionAndTheIcon) {
    const std::string program = (windowsFolder() / "falconte.exe").string();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(program.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no version information in " << program;
    std::vector<char> information(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, information.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueA(information.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const std::string numbers = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(numbers, FALCONTE_VERSION);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(versionText(information, "FileVersion"), FALCONTE_VERSION);
    EXPECT_EQ(versionText(information, "ProductVersion"), FALCONTE_VERSION);
    EXPECT_EQ(versionText(information, "ProductName"), "Falconte");
    EXPECT_EQ(versionText(information, "OriginalFilename"), "falconte.exe");

    HICON largeIcon = nullptr;
    HICON smallIcon = nullptr;
    EXPECT_EQ(ExtractIconExA(program.c_str(), -1, nullptr, nullptr, 0), 1u);
    ASSERT_GT(ExtractIconExA(program.c_str(), 0, &largeIcon, &smallIcon, 1), 0u);
    EXPECT_NE(largeIcon, nullptr);
    EXPECT_NE(smallIcon, nullptr);
    if (largeIcon != nullptr) DestroyIcon(largeIcon);
    if (smallIcon != nullptr) DestroyIcon(smallIcon);
}

}  // namespace
