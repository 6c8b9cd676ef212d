#include "protocol/mainLoop.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "board/geometry.h"
#include "board/makeMove.h"
#include "board/notation.h"
#include "book/book.h"
#include "protocol/commands.h"
#include "protocol/config.h"
#include "protocol/gameControl.h"
#include "protocol/gameRecord.h"
#include "protocol/inputPolling.h"
#include "protocol/moveText.h"
#include "protocol/setup.h"
#include "protocol/thinking.h"
#include "search/hashTables.h"
#include "search/rootSearch.h"

#ifdef _WIN32
// After the program's own headers, so that the system's macros cannot reach them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

const char BANNER[] =
    "\n-----------------------------------------------"
    "\n                F A L C O N T E  4             "
    "\n-----------------------------------------------"
    "\n            "
    "\n-----------------------------------------------"
    "\n This chess engine work under WinBoard interface."
    "\n-----------------------------------------------"
    "\n---------------- Commands List ----------------\n"
    "\n   quit      -> end Falconte"
    "\n-----------------------------------------------"
    "\n";

// The directory of the program path as named, with its separator, from the first 100
// characters; and the directory of the program file it resolves to, so that a program started
// through a link (the installed link in bin/, or a link of the user's with settings of its own
// beside it) finds files beside the link first and beside itself next. A path without a
// separator (the program found through PATH) has only the second. On Windows the second is the
// module's own file name ("C:\engines\falconte.exe" gives "C:\engines\").
void findProgramDirs(const char* path) {
    programDir[0] = '\0';
    linkedProgramDir[0] = '\0';
    int cut = -1;
    for (int i = 0; path != nullptr && i < 100 && path[i] != '\0'; ++i)
        if (path[i] == '/' || path[i] == '\\') cut = i;
    if (cut >= 0) {
        std::memcpy(programDir, path, std::size_t(cut) + 1);
        programDir[cut + 1] = '\0';
    }
    char executable[4096];
#ifdef _WIN32
    DWORD length = GetModuleFileNameA(nullptr, executable, sizeof executable);
    if (length == 0 || length >= sizeof executable) return;
    executable[length] = '\0';
    char* last = nullptr;
    for (char* c = executable; *c != '\0'; ++c)
        if (*c == '\\' || *c == '/') last = c;
#else
    ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return;
    executable[length] = '\0';
    char* last = std::strrchr(executable, '/');
#endif
    if (last == nullptr) return;
    last[1] = '\0';
    std::strcpy(linkedProgramDir, executable);
}

// "xboard" as the first argument.
int xboardArgument(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "xboard") == 0;
}

// A decimal size in megabytes; 0 (nothing done) for text that is not one.
int hashArgument(const char* text, int& megabytes) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 1000000) return 0;
    megabytes = int(value);
    return 1;
}

void readCommandLine(int argc, char** argv) {
    int megabytes = 0;
    if (argc > 1) {
        if (xboardArgument(argc, argv)) xboardMode = 1;
        // "hash" as the last argument has no size after it and is ignored.
        if (std::strcmp(argv[1], "hash") == 0 && argc > 2 && hashArgument(argv[2], megabytes))
            setHashSize(megabytes);
    }
    if (argc > 2 && std::strcmp(argv[2], "hash") == 0 && argc > 3 &&
        hashArgument(argv[3], megabytes))
        setHashSize(megabytes);
}

// The hint: the predicted reply of a finished ponder search, else a book move, else the reply the
// last search expected.
void printRequestedHint() {
    if (!hintRequested) return;
    Move hint = 0;
    if (ponderDone)
        hint = ponderMove;
    else if (bookEnabled)
        hint = probeBook(currentPosition);
    if (hint == 0) hint = expectedReply();
    if (isLegalMove(currentPosition, hint)) {
        char text[8];
        formatMove(currentPosition, hint, text);
        std::printf("Suggerisco: %s\n", text);
    }
    hintRequested = 0;
}

}  // namespace

void startUp(int argc, char** argv) {
    resetGameControl();
#ifdef _WIN32
    // Output goes out as written, with LF line ends as on every other system: interfaces read
    // either, and a session's bytes are the same everywhere.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    findProgramDirs(argc > 0 ? argv[0] : nullptr);
    allocateHashTables();
    initGeometry();
    // The settings file's message ends its line for an interface, so the mode must be known
    // before the file is read; the rest of the command line comes after it, to override it.
    xboardMode = xboardArgument(argc, argv);
    readConfiguration();
    randomSeed = -int32_t(std::time(nullptr));
    readCommandLine(argc, argv);
    // The argument "uci" chooses the UCI front end (uci/), which has no banner either.
    const int uciChosen = argc > 1 && std::strcmp(argv[1], "uci") == 0;
    if (xboardMode == 0 && !uciChosen) std::fputs(BANNER, stdout);
    setupPosition(INITIAL_BOARD, 'w', "KQkq", "-");
}

void mainLoopPass() {
    printRequestedHint();

    // An interrupt from the console or the interface must not end the program.
    std::signal(SIGINT, SIG_IGN);

    // Ponder
    if (gamePly > 2 && opponentSide == currentPosition.sideToMove && forceMode == 0 &&
        ponderDone == 0 && ponderEnabled == 1) {
        pondering = 1;
        rootSearch(currentPosition, 1, gamePly + 1);
        pondering = 0;
        ponderDone = 1;
    }

    // Analyse
    if (analyseMode) {
        rootSearch(currentPosition, 36000000, gamePly);
        opponentSide = currentPosition.sideToMove;
    }

    if (forceMode) opponentSide = currentPosition.sideToMove;
    std::fflush(stdout);

    if (opponentSide == currentPosition.sideToMove || gameOver) {
        if (!readWord(commandWord, sizeof commandWord)) {
            // The end of input ends the program as "quit" does.
            gameOver = 1;
            running = 0;
        } else {
            interpretCommand();
            // A command that met the end of input while reading its arguments ends it too.
            if (inputExhausted()) {
                gameOver = 1;
                running = 0;
            }
        }
    } else {
        std::fflush(stdout);
        playMove();
        ponderDone = 0;
        ++gamePly;
    }
    std::fflush(stdout);
}

void runMainLoop() {
    while (running > 0) mainLoopPass();
    freeHashTables();
}
