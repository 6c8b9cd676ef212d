// The session: lines read one by one and run as commands until "quit" or the end of input.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/config.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "system/inputPolling.h"
#include "uci/uci.h"
#include "uci/uciOptions.h"
#include "uci/uciPosition.h"
#include "uci/uciSearch.h"
#include "uci/uciState.h"
#include "uci/uciText.h"

namespace {

UciSession session;

void handshake() {
    sendLine("id name Falconte " FALCONTE_VERSION);
    sendLine("id author the Falconte developers");
    printOptions(session.options);
    sendLine("uciok");
}

// A new game: nothing of the last one's searches is left, and the book gets its chances again.
void newGame() {
    resetSearchState(gameSearch);
    bookMisses = 0;
    bookEnabled = session.options.ownBook;
}

void runLine(const std::string& line) {
    Words words = splitWords(line);
    std::size_t i = commandIndex(words);
    if (i == words.size()) return;
    const std::string& command = words[i];
    if (command == "uci")
        handshake();
    else if (command == "isready")
        sendLine("readyok");
    else if (command == "setoption")
        setOptionCommand(session.options, words, i + 1);
    else if (command == "ucinewgame")
        newGame();
    else if (command == "position")
        positionCommand(words, i + 1);
    else if (command == "go")
        goCommand(session, words, i + 1);
    else if (command == "quit")
        session.quitRequested = 1;
    else if (command == "debug")
        debugCommand(words, i + 1, session.debugMode);
    // register is accepted and ignored; stop and ponderhit without a search have nothing to act
    // on.
}

}  // namespace

int uciArgument(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "uci") == 0; }

int firstWordIsUci() {
    // As the main loop does before it reads a word: an interrupt does not end the program.
    std::signal(SIGINT, SIG_IGN);
    char word[64];
    if (!peekWord(word, sizeof word) || std::strcmp(word, "uci") != 0) return 0;
    readWord(word, sizeof word);
    return 1;
}

void runUciSession(UciStart start) {
    std::signal(SIGINT, SIG_IGN);
    // A GUI drives the program: the time budget keeps the reserve it keeps for xboard.
    xboardMode = 1;
    bookEnabled = session.options.ownBook;
    // Started with "uci" there is neither a banner nor the xboard mode that ends the settings
    // message's line, so it is ended here; in every other start it already is.
    if (start == UCI_BY_ARGUMENT && !settingsFilePresent()) std::fputs("\n", stdout);
    if (start == UCI_BY_FIRST_WORD) handshake();
    std::fflush(stdout);

    std::string line;
    while (!session.quitRequested) {
        if (session.hasPendingLine) {
            line = session.pendingLine;
            session.hasPendingLine = 0;
        } else {
            const int read = takeUciLine(line);
            if (read == 0) break;  // the end of input is "quit"
            if (read == 2) continue;
        }
        runLine(line);
    }
}

void resetUciSession() {
    session = UciSession();
    resetOptions(session.options);
}
