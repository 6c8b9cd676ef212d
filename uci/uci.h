// The UCI front end: the engine of the xboard program for the GUIs and tools that speak the
// Universal Chess Interface. Chosen at start-up by the argument "uci" or by "uci" as the first
// word read; the session then goes line by line until "quit", and the xboard/console interpreter
// never runs.
#pragma once

// 1 when the command line asks for UCI: "uci" as the first argument (a size may follow as after
// "xboard": "uci hash 64").
int uciArgument(int argc, char** argv);

// Waits for the first word of input; when it is "uci", takes it and returns 1. Otherwise the word
// stays for the main loop.
int firstWordIsUci();

enum UciStart {
    UCI_BY_ARGUMENT,    // no banner was printed; the GUI's "uci" is still to come
    UCI_BY_FIRST_WORD,  // "uci" has been read and is answered at once
};

// The session until "quit" or the end of input. Installs the UCI front end of the search.
void runUciSession(UciStart start);

// The session's own state back to its start-up values, for tests and fuzzing that run many
// sessions in one process (after resetGameControl).
void resetUciSession();
