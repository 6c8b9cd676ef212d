// The real program over pipes, as an interface runs it: a copy of the binary in a directory of
// its own, a session written to its standard input, everything it prints compared.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/board/boardTestSupport.h"
#include "tests/support/pipedProgram.h"
#include "tests/support/programTexts.h"

namespace {

namespace fs = std::filesystem;

// In a session's input: wait until the program ponders (it has printed "Hint: " and the move it
// expects), let it think PONDER_SECONDS, then send the rest, in which HINT stands for that move.
const std::string PONDER = "{PONDER}";
const std::string HINT = "{HINT}";
constexpr double PONDER_SECONDS = 2.5;
// Generous: they bound a hung program, they do not measure it.
constexpr double SESSION_SECONDS = 60;
constexpr double EXIT_SECONDS = 10;

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream split(text);
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

// The copy of the program started with the arguments from the working directory cwd (relative
// to the scratch directory), named by invocation as a shell passes it: a path relative to cwd, or
// a bare name found through PATH (the copy in bin/). Standard error joins the output.
ProgramLaunch launchOf(const ProgramCopy& copy, const std::string& arguments,
                       const std::string& cwd = "work",
                       const std::string& invocation = "../bin/falconte") {
    const fs::path directory = copy.directory / cwd;
    const bool bare = invocation.find('/') == std::string::npos;
    return {.executable = (bare ? copy.bin() / invocation : directory / invocation).string(),
            .arguments = wordsOf(arguments),
            .name = invocation,
            .directory = directory.string(),
            .joinStandardError = true};
}

// Runs the program with its whole input in a file, as "program < input" does. Returns what it
// printed; exitCode receives its exit status.
std::string run(const ProgramCopy& copy, const std::string& arguments, const std::string& input,
                const std::string& cwd = "work", const std::string& invocation = "../bin/falconte",
                int* exitCode = nullptr) {
    ProgramLaunch launch = launchOf(copy, arguments, cwd, invocation);
    launch.inputFile = (copy.directory / "input").string();
    writeFile(launch.inputFile, input);
    PipedProgram program(launch);
    std::string output = program.readRest(SESSION_SECONDS);
    const int code = program.waitExit(EXIT_SECONDS);
    if (exitCode) *exitCode = code;
    return output;
}

// As run, the input through a pipe in two parts around PONDER: the second only once the program
// ponders, and with HINT replaced by its hint.
std::string runPondering(const ProgramCopy& copy, const std::string& arguments,
                         const std::string& input, int* exitCode) {
    const std::size_t pause = input.find(PONDER);
    std::string rest = input.substr(pause + PONDER.size());
    PipedProgram program(launchOf(copy, arguments));
    // Writes never block for long: the program reads its input while it thinks.
    if (!program.sendRaw(input.substr(0, pause))) ADD_FAILURE() << "input not written";
    std::string output, line, hint;
    while (hint.empty() && program.readLine(line, SESSION_SECONDS)) {
        output += line + "\n";
        if (line.rfind("Hint: ", 0) == 0) hint = line.substr(6);
    }
    if (!hint.empty()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(PONDER_SECONDS));
        for (std::size_t at; (at = rest.find(HINT)) != std::string::npos;)
            rest.replace(at, HINT.size(), hint);
        if (!program.sendRaw(rest)) ADD_FAILURE() << "input not written";
    } else {
        ADD_FAILURE() << "the program did not ponder";
    }
    program.closeInput();
    output += program.readRest(SESSION_SECONDS);
    *exitCode = program.waitExit(EXIT_SECONDS);
    return output;
}

// EXACT: the whole output. PATTERN: the whole output against a pattern (below). THINKING: the
// same after the thinking lines and the fail marks "++" and "--" are taken out.
enum Match { EXACT, PATTERN, THINKING };

// The output without its thinking lines (two blanks, then the depth) and fail marks.
std::string withoutThinking(const std::string& text) {
    std::string kept;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        bool thinking = line.rfind("  ", 0) == 0 && line.size() > 3 &&
                        (std::isdigit(static_cast<unsigned char>(line[2])) ||
                         std::isdigit(static_cast<unsigned char>(line[3])));
        if (!thinking && line != "++\n" && line != "--\n") kept += line;
    }
    return kept;
}

// A pattern is literal text in which each "{MOVE}" stands for one move in the program's notation.
int matchesPattern(const std::string& text, const std::string& pattern) {
    const std::string placeholder = "{MOVE}";
    const std::string moveCharacters = "abcdefgh12345678NBRQKOx=+#-";
    std::size_t t = 0;
    std::size_t p = 0;
    while (p < pattern.size()) {
        if (pattern.compare(p, placeholder.size(), placeholder) == 0) {
            std::size_t start = t;
            while (t < text.size() && moveCharacters.find(text[t]) != std::string::npos) ++t;
            if (t == start) return 0;
            p += placeholder.size();
        } else {
            if (t >= text.size() || text[t] != pattern[p]) return 0;
            ++t;
            ++p;
        }
    }
    return t == text.size();
}

struct SessionCase {
    const char* name;
    const char* arguments;
    std::string input;
    Match match;
    std::string expected;  // the whole output, or a pattern for all of it
};

const SessionCase sessionCases[] = {
    {"ConsoleBanner", "", "quit\n", EXACT, NO_CONFIG + BANNER},
    // The version alone, for package tools: no settings read, no session, no input taken.
    {"VersionAndNothingElse", "--version", "go\nquit\n", EXACT, "Falconte " FALCONTE_VERSION "\n"},
    {"XboardArgumentNoBanner", "xboard", "quit\n", EXACT, NO_CONFIG_LINE},
    {"XboardCommandAfterBanner", "", "xboard\nquit\n", EXACT, NO_CONFIG + BANNER},
    {"XboardWithHash", "xboard hash 16", "quit\n", EXACT, NO_CONFIG_LINE},
    {"HashThenXboardNotRecognised", "hash 8 xboard", "quit\n", EXACT, NO_CONFIG + BANNER},
    {"HashWithoutSize", "hash", "quit\n", EXACT, NO_CONFIG + BANNER},
    {"HashWithBadSize", "xboard hash lots", "quit\n", EXACT, NO_CONFIG_LINE},
    {"EndOfInputQuits", "xboard", "force\ne2e4\n", EXACT, NO_CONFIG_LINE},
    {"EmptyInputQuits", "xboard", "", EXACT, NO_CONFIG_LINE},
    {"ProtoverAnswer", "xboard", "xboard\nprotover 2\nquit\n", EXACT,
     NO_CONFIG_LINE + "Errore[protover]\nErrore[2]\n"},
    {"ForceModeBlackMates", "xboard", "new\nforce\nf2f3\ne7e5\ng2g4\nd8h4\nquit\n", EXACT,
     NO_CONFIG_LINE + "0-1 {Vince il Nero}\n"},
    {"ForceModeWhiteMates", "xboard", "force e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7 quit", EXACT,
     NO_CONFIG_LINE + "1-0 {Vince il Bianco}\n"},
    {"ForceModeStalemate", "xboard", "setboard k7/8/8/8/3Q4/8/8/4K3 w - -\nforce\nd4b6\nquit\n",
     EXACT, NO_CONFIG_LINE + "1/2-1/2 {Stallo!}\n"},
    {"ForceModeRepetition", "xboard", "force g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 quit", EXACT,
     NO_CONFIG_LINE + "1/2-1/2 {Triplice ripetizione}\n"},
    {"UndoAndRemove", "xboard", "force e2e4 e7e5 undo e7e6 remove e2e4 undo undo d2d4 quit", EXACT,
     NO_CONFIG_LINE},
    {"UndoShowsInTheNextMove", "xboard", "force e2e4 e7e5 undo e2e4 quit", EXACT,
     NO_CONFIG_LINE + "Errore[e2e4]\n"},
    {"SetboardRefused", "xboard", "setboard 8/8/8/8/8/8/8/4K3 w - -\nforce\ne2e4\nquit\n", EXACT,
     NO_CONFIG_LINE + "Errore(posizione non valida)\n"},
    {"EditThenMate", "xboard", "force\nedit\n#\nKg6\nQb1\nc\nKh8\n.\nb1b8\nquit\n", EXACT,
     NO_CONFIG_LINE + "1-0 {Vince il Bianco}\n"},
    {"EditRefused", "xboard", "edit # Ke1 . force e2e4 quit", EXACT,
     NO_CONFIG_LINE + "Errore(posizione non valida)\n"},
    {"EndOfInputInsideEdit", "xboard", "edit # Ke1", EXACT, NO_CONFIG_LINE},
    {"EndOfInputInsideMakebook", "xboard", "makebook\ngames.pgn\n", EXACT,
     NO_CONFIG_LINE + " Inserire il nome del file di testo :  Si tratta del primo libro ? (s/n): "},
    {"MakebookWithoutFileThenPlayOn", "xboard",
     "makebook nofile.pgn s out.obk force e2e4 e2e4 quit", EXACT,
     NO_CONFIG_LINE +
         " Inserire il nome del file di testo :  Si tratta del primo libro ? (s/n): "
         " Inserire il nome del Libro da creare:  Creazione del libro in corso.... attendere "
         "prego...\nFile non trovato !\nErrore[e2e4]\n"},
    {"LevelAndTimeLeaveNoWords", "xboard",
     "level 40 0:30 0\nlevel 0 1 0.5\ntime 750\notim 800\nquit\n", EXACT, NO_CONFIG_LINE},
    {"BadArgumentsAnsweredWordByWord", "xboard", "time abc\nlevel x 5 0\nquit\n", EXACT,
     NO_CONFIG_LINE + "Errore[abc]\nErrore[x]\nErrore[5]\nErrore[0]\n"},
    {"UnknownWordAndIllegalMove", "xboard", "hello e2e5 quit", EXACT,
     NO_CONFIG_LINE + "Errore[hello]\nErrore[e2e5]\n"},
    {"EngineWithoutMoveAsksForReset", "xboard", "setboard k7/8/1Q6/8/8/8/8/4K3 b - -\ngo\nquit\n",
     EXACT, NO_CONFIG_LINE + "Errore - resettare prego"},
    {"EngineAnswersAsBlackInXboard", "xboard", "new\nnoponder\nlevel 0 0:02 0\ne2e4\nquit\n",
     PATTERN, NO_CONFIG_LINE + "1. ... {MOVE}\n"},
    {"EngineWhiteInXboardUsesDots", "xboard", "noponder\nlevel 0 0:02 0\ngo\nquit\n", PATTERN,
     NO_CONFIG_LINE + "1. ... {MOVE}\n"},
    {"EngineWhiteInConsole", "", "noponder\nlevel 0 0:02 0\ngo\nquit\n", PATTERN,
     NO_CONFIG + BANNER + "1. {MOVE}\n"},
    {"EngineBlackAfterBlackCommandIsMoveZero", "", "noponder\nlevel 0 0:02 0\nblack\ngo\nquit\n",
     PATTERN, NO_CONFIG + BANNER + "0. ... {MOVE}\n"},
    {"EngineMatesAndStops", "xboard",
     "level 0 0:02 0\nsetboard 7k/8/6K1/8/8/8/8/1Q6 w - -\ngo\nquit\n", PATTERN,
     NO_CONFIG_LINE + "1. ... Q{MOVE}\n1-0 {Vince il Bianco}\n"},
    // In a console the engine's search is not cut short by the words already waiting.
    {"HintAfterEngineMove", "", "new\nnoponder\nlevel 0 0:03 0\ne2e4\nhint\nquit\n", PATTERN,
     NO_CONFIG + BANNER + "1. ... {MOVE}\nSuggerisco: {MOVE}\n"},
    {"HintWithoutAnythingPrintsNothing", "xboard", "bk\nhint\nquit\n", EXACT, NO_CONFIG_LINE},

    // A real game's board of 63 characters, the white king among the last ones.
    {"SetboardReadsTheWholeBoard", "xboard",
     "setboard 1n1rkb1r/1p1b4/1q1pp2p/N1p2pp1/1nQ1P2P/P1PP1P2/1P2N1P1/R1BB1K1R w - -\n"
     "force\nf1g1\nquit\n",
     EXACT, NO_CONFIG_LINE},

    // An edited position has every castling right whose king and rook stand at home.
    {"EditGrantsCastlingAtHome", "xboard",
     "force\nedit\n#\nKe1\nRa1\nRh2\nc\nKe8\nRh8\n.\ne1g1\ne1c1\ne8g8\nquit\n", EXACT,
     NO_CONFIG_LINE + "Errore[e1g1]\n"},

    // The two counters of a full position text, when they follow on its line.
    {"SetboardTakesTheHalfmoveClock", "xboard",
     "setboard 8/8/8/4k3/8/8/4P3/4K3 w - - 99 60\nforce\ne1d1\nquit\n", EXACT,
     NO_CONFIG_LINE + "1/2-1/2 {Regola delle 50 mosse}\n"},
    {"SetboardTakesTheMoveNumber", "xboard",
     "noponder\nlevel 0 0:02 0\nsetboard 4k3/8/8/8/8/8/4P3/4K3 b - - 0 23\ngo\nquit\n", PATTERN,
     NO_CONFIG_LINE + "23. ... {MOVE}\n"},
    {"SetboardCountersOnALaterLineAreWords", "xboard",
     "setboard 8/8/8/4k3/8/8/4P3/4K3 w - -\n99 60\nforce\ne1d1\nquit\n", EXACT,
     NO_CONFIG_LINE + "Errore[99]\nErrore[60]\n"},

    // After a change of the side to move the record starts from the position as it then stood.
    {"UndoAfterBlackTakesBackOnePly", "",
     "new\ntime 100\nblack\ne7e5\nundo\nforce\nd2d4\ne5d4\nquit\n", PATTERN,
     NO_CONFIG + BANNER + "2. {MOVE}\n"},
    {"RemoveAfterWhiteLeavesTheUserWhite", "",
     "new\ntime 100\nforce\ne2e4\nwhite\nd2d4\nremove\nforce\nd2d4\nd7d5\nquit\n", PATTERN,
     NO_CONFIG + BANNER + "1. ... {MOVE}\n"},
    {"RepetitionCountedFromTheSideChange", "xboard",
     "black force g8f6 g1f3 f6g8 f3g1 g8f6 g1f3 f6g8 f3g1 quit", EXACT,
     NO_CONFIG_LINE + "1/2-1/2 {Triplice ripetizione}\n"},

    // What a search leaves behind belongs to its position. Here the engine mates in two, Re1+
    // Nd1 Rxd1#, and ponders on the knight's move; the position is then replaced by one where
    // that move is played again but no rook takes, and the king's only move is Kg7. A found mate
    // ends the first search after a whole iteration, so the expected reply is always known: a
    // search the clock cuts short in a fail high may leave none, and then there is no pondering.
    {"PonderResultForgottenAfterEdit", "xboard",
     "post\ntime 300\nsetboard 4r2k/8/8/8/8/pp6/5N2/K7 b - -\ngo\n" + PONDER +
         "edit\n#\nKa1\nNf2\nRf1\nRh1\nc\nKg8\n.\n" + HINT + "\nquit\n",
     THINKING, NO_CONFIG_LINE + "1. ... Re1+\nHint: Nd1\n2. ... Kg7\n"},
    // On several threads: the engine ponders on the expected reply, which is played, and mates.
    {"GameToItsEndOnTwoThreads", "xboard threads 2",
     "post\ntime 300\nsetboard 4r2k/8/8/8/8/pp6/5N2/K7 b - -\ngo\n" + PONDER + HINT + "\nquit\n",
     THINKING, NO_CONFIG_LINE + "1. ... Re1+\nHint: Nd1\n2. ... Rxd1#\n0-1 {Vince il Nero}\n"},
    {"GameToItsEndOnFourThreads", "xboard threads 4",
     "post\ntime 300\nsetboard 4r2k/8/8/8/8/pp6/5N2/K7 b - -\ngo\n" + PONDER + HINT + "\nquit\n",
     THINKING, NO_CONFIG_LINE + "1. ... Re1+\nHint: Nd1\n2. ... Rxd1#\n0-1 {Vince il Nero}\n"},
    // A level from the command line: it still plays the mate it sees, ponders on the reply it
    // expects and, that reply played, answers from its ponder search.
    {"LevelStillMatesAndPonders", "xboard elo 1800",
     "post\ntime 300\nsetboard 4r2k/8/8/8/8/pp6/5N2/K7 b - -\ngo\n" + PONDER + HINT + "\nquit\n",
     THINKING, NO_CONFIG_LINE + "1. ... Re1+\nHint: Nd1\n2. ... Rxd1#\n0-1 {Vince il Nero}\n"},
    // The engine's mate in two, Re1+ Nd1 Rxd1#, leaves Nd1 as the expected reply; in the next
    // position that knight is pinned. Offered from the ponder result and from the last line.
    {"HintForgottenAfterSetboard", "",
     "time 100\nsetboard 4r2k/8/8/8/8/pp6/5N2/K7 b - -\ngo\n"
     "setboard 7k/8/8/8/3b4/8/5N2/6K1 w - -\nhint\nquit\n",
     PATTERN, NO_CONFIG + BANNER + "1. ... Re1+\n"},
    {"HintOfLastLineForgottenAfterSetboard", "",
     "noponder\ntime 100\nsetboard 4r2k/8/8/8/8/pp6/5N2/K7 b - -\ngo\n"
     "setboard 7k/8/8/8/3b4/8/5N2/6K1 w - -\nhint\nquit\n",
     PATTERN, NO_CONFIG + BANNER + "1. ... Re1+\n"},
    // The old game's expected pawn move is legal in the new one, but it is no hint there.
    {"HintForgottenAfterNew", "",
     "time 100\nsetboard 7k/8/8/8/8/8/4P3/4K3 b - -\ngo\nnew\nhint\nquit\n", PATTERN,
     NO_CONFIG + BANNER + "1. ... {MOVE}\n"},
};

class Session : public testing::TestWithParam<SessionCase> {};

TEST_P(Session, PrintsWhatAnInterfaceExpects) {
    const SessionCase& c = GetParam();
    ProgramCopy copy(FALCONTE_BINARY);
    int exitCode = -1;
    const std::string input = c.input;
    std::string output = input.find(PONDER) != std::string::npos
                             ? runPondering(copy, c.arguments, input, &exitCode)
                             : run(copy, c.arguments, input, "work", "../bin/falconte", &exitCode);
    EXPECT_EQ(exitCode, 0);
    if (c.match == EXACT)
        EXPECT_EQ(output, c.expected);
    else
        EXPECT_TRUE(
            matchesPattern(c.match == THINKING ? withoutThinking(output) : output, c.expected))
            << output;
}

INSTANTIATE_TEST_SUITE_P(Protocol, Session, testing::ValuesIn(sessionCases), caseName<SessionCase>);

// ---- The configuration file as the program finds it --------------------------------------

// Settings found wherever the program looks for them: it starts without the notice of their
// absence and runs the session.
struct SettingsCase {
    const char* name;
    const char* folder;  // where the file lies: "bin" beside the program, "work" the current one
    std::string settings;
    const char* invocation;  // the program as named from "work"
    const char* input;
};
const SettingsCase settingsCases[] = {
    {"FoundNextToTheProgramFromAnotherDirectory", "bin", "# settings\nSTILE 2\n", "../bin/falconte",
     "quit\n"},
    {"FoundInTheCurrentDirectory", "work", "TABELLA_HASH 2\n", "../bin/falconte", "quit\n"},
    {"FoundNextToTheProgramFoundThroughPath", "bin", "STILE 1\n", "falconte", "quit\n"},
    // The installed layout: the program, its settings and book in one folder, a link to it
    // elsewhere.
    {"FoundNextToTheProgramBehindALink", "bin", "STILE 1\n", "../links/falconte", "quit\n"},
    {"BrokenFileStillStarts", "bin",
     "TABELLA_HASH 99999999999999\nSTILE\n" + std::string(5000, 'x') + "\n\x01\xff",
     "../bin/falconte", "force e2e4 quit\n"},
};

class SettingsFound : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFound, StartsWithoutTheNotice) {
    const SettingsCase& c = GetParam();
    ProgramCopy copy(FALCONTE_BINARY);
    writeFile(copy.directory / c.folder / "Falconte.cfg", c.settings);
    fs::create_directory(copy.directory / "links");
    fs::create_symlink("../bin/falconte", copy.directory / "links" / "falconte");
    int exitCode = -1;
    EXPECT_EQ(run(copy, "xboard", c.input, "work", c.invocation, &exitCode), "");
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(SessionConfiguration, SettingsFound, testing::ValuesIn(settingsCases),
                         caseName<SettingsCase>);

// Settings beside a link of the user's come before those beside the program; a book they name
// is looked for beside the link, then beside the program. The book shows which file was read:
// with it the first position has a hint.
TEST(SessionConfiguration, BesideTheLinkBeforeBesideTheProgram) {
    ProgramCopy copy(FALCONTE_BINARY);
    writeFile(copy.directory / "bin" / "Falconte.cfg", "BOOK_Start missing.obk\n");
    fs::create_directory(copy.directory / "links");
    fs::create_symlink("../bin/falconte", copy.directory / "links" / "falconte");
    writeFile(copy.directory / "links" / "Falconte.cfg", "BOOK_Start linked.obk\n");
    const fs::path book = fs::path(FALCONTE_SOURCE_DIR) / "book" / "Start.obk";
    ASSERT_TRUE(fs::exists(book));

    fs::copy_file(book, copy.directory / "links" / "linked.obk");
    std::string output = run(copy, "xboard", "hint\nquit\n", "work", "../links/falconte");
    EXPECT_TRUE(matchesPattern(output, "Suggerisco: {MOVE}\n")) << output;

    fs::rename(copy.directory / "links" / "linked.obk", copy.directory / "bin" / "linked.obk");
    output = run(copy, "xboard", "hint\nquit\n", "work", "../links/falconte");
    EXPECT_TRUE(matchesPattern(output, "Suggerisco: {MOVE}\n")) << output;
}

// Started for UCI with its settings beside the program behind a link, the program says nothing
// before the GUI speaks: no notice, and no line end for a notice it did not print.
TEST(SessionConfiguration, UciSaysNothingWhenTheSettingsAreBesideTheLinkedProgram) {
    ProgramCopy copy(FALCONTE_BINARY);
    writeFile(copy.directory / "bin" / "Falconte.cfg", "STILE 1\n");
    fs::create_directory(copy.directory / "links");
    fs::create_symlink("../bin/falconte", copy.directory / "links" / "falconte");
    int exitCode = -1;
    EXPECT_EQ(run(copy, "uci", "quit\n", "work", "../links/falconte", &exitCode), "");
    EXPECT_EQ(exitCode, 0);
}

// SIGINT, as xboard sends before each command while the engine may think, does not end it.
TEST(SessionSignals, InterruptIsIgnored) {
    ProgramCopy copy(FALCONTE_BINARY);
    // Away from the build folder, whose settings file the program would read.
    PipedProgram program({.executable = copy.program().string(),
                          .arguments = {"xboard"},
                          .directory = copy.work().string()});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.send("force"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // past start-up, waiting
    program.sendSignal(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(program.sendRaw("f2f3 e7e5 g2g4 d8h4\nquit\n"));
    program.closeInput();
    const std::string output = program.readRest(SESSION_SECONDS);
    EXPECT_EQ(program.waitExit(EXIT_SECONDS), 0)
        << "128 and the number of the signal that ended it";
    EXPECT_EQ(output, NO_CONFIG_LINE + "0-1 {Vince il Nero}\n");
}

}  // namespace
