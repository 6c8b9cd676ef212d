// The UCI session's state: what the GUI set with its options, and what the session keeps between
// lines. One record each, owned by the session and lent to the commands that need it.
#pragma once

#include <string>

// The options that are the session's own; the others are the engine's settings.
struct UciOptions {
    int ownBook = 1;  // OwnBook: game moves may come from the books
    // Ponder: whether the GUI will let the engine think on the opponent's time; it only changes
    // how the clock is spread (the GUI starts and ends every ponder search), so it is off until a
    // GUI that ponders says so.
    int ponder = 0;
    int multiPv = 1;      // MultiPV: lines a search reports, 1..MAX_MULTI_PV
    int analyseMode = 0;  // UCI_AnalyseMode: the GUI analyses, the books stay silent
};

struct UciSession {
    UciOptions options;
    int quitRequested = 0;
    int debugMode = 0;  // "debug on": the budget of each move is told in an info string
    // A command that arrived while a search ran and ended it; the session runs it next.
    int hasPendingLine = 0;
    std::string pendingLine;
};
