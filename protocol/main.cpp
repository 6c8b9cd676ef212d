/*
 * Chooses between the benchmark, a UCI session and the main loop, with start-up run before either
 * session but not before the benchmark.
 */
#include <cstring>

#include "protocol/mainLoop.h"
#include "search/hashTables.h"
#include "uci/bench.h"
#include "uci/uci.h"

int main(int argc, char** argv) {
    // The search benchmark of engine-testing tools: no session at all.
    if (argc > 1 && std::strcmp(argv[1], "bench") == 0) return benchMain(argc, argv);
    startUp(argc, argv);
    if (uciArgument(argc, argv)) {
        runUciSession(UCI_BY_ARGUMENT);
    } else if (firstWordIsUci()) {
        runUciSession(UCI_BY_FIRST_WORD);
    } else {
        runMainLoop();
        // runMainLoop has already released the hash tables.
        return 0;
    }
    freeHashTables();
    return 0;
}
