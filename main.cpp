// The entry point: start-up in its fixed order, then the front end that the argument or the first
// word chooses, the xboard/console program or UCI.
#include <cstdio>
#include <cstring>

#include "board/geometry.h"
#include "board/notation.h"
#include "game/config.h"
#include "game/gameControl.h"
#include "game/settings.h"
#include "game/setup.h"
#include "search/bench.h"
#include "search/hashTables.h"
#include "system/programFiles.h"
#include "system/randomSeed.h"
#include "uci/uci.h"
#include "xboard/mainLoop.h"
#include "xboard/xboardState.h"

#ifdef _WIN32
// After the program's own headers, so that the system's macros cannot reach them.
#include <fcntl.h>
#include <io.h>
#endif

namespace {

// "xboard" as the first argument.
int xboardArgument(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "xboard") == 0;
}

// The command line's words after the settings file, to override it: "hash N", "threads N" and
// "elo N" as the settings file's TABELLA_HASH, THREADS and LIVELLO_ELO (game/settings.h).
void readCommandLine(int argc, char** argv) {
    if (xboardArgument(argc, argv)) xboardMode = 1;
    applyCommandLine(argc, argv);
}

// Start-up in its fixed order: tables, configuration, random seed, command line, the initial
// position. argv[0] is the program path.
void startUp(int argc, char** argv) {
    resetGameControl();
    resetXboardState();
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
    resetSettings();
    readConfiguration();
    seedFromClock();
    readCommandLine(argc, argv);
    setupPosition(INITIAL_POSITION);
}

}  // namespace

int main(int argc, char** argv) {
    // For package tools and users: the version alone, before anything is set up or read.
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Falconte %s\n", FALCONTE_VERSION);
        return 0;
    }
    // The search benchmark of engine-testing tools: no session at all.
    if (argc > 1 && std::strcmp(argv[1], "bench") == 0) return benchMain(argc, argv);
    startUp(argc, argv);
    if (uciArgument(argc, argv)) {
        runUciSession(UCI_BY_ARGUMENT);
        freeHashTables();
        return 0;
    }
    // Neither an interface (the argument "xboard") nor UCI: a person at a console.
    if (xboardMode == 0) printBanner();
    if (firstWordIsUci()) {
        runUciSession(UCI_BY_FIRST_WORD);
        freeHashTables();
    } else {
        runMainLoop();
    }
    return 0;
}
