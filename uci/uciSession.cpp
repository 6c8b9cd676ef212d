#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "board/notation.h"
#include "game/gameControl.h"
#include "search/rootSearch.h"
#include "system/inputPolling.h"
#include "system/programFiles.h"
#include "system/words.h"
#include "uci/uci.h"
#include "uci/uciInternal.h"

int quitRequested = 0;
int debugMode = 0;
std::string pendingLine;
int pendingLineCut = 0;
int hasPendingLine = 0;

namespace {

const char* const COMMANDS[] = {"uci",      "debug",      "isready",  "setoption",
                                "register", "ucinewgame", "position", "go",
                                "stop",     "ponderhit",  "quit"};

void handshake() {
    sendLine("id name Falconte " FALCONTE_VERSION);
    sendLine("id author the Falconte developers");
    printOptions();
    sendLine("uciok");
}

// A new game: nothing of the last one's searches is left, and the book gets its chances again.
void newGame() {
    resetSearchState();
    bookMisses = 0;
    bookEnabled = ownBookOption;
}

void runLine(const std::string& line, int cut) {
    Words words = splitWords(line);
    std::size_t i = commandIndex(words);
    if (i == words.size()) return;
    const std::string& command = words[i];
    if (command == "uci")
        handshake();
    else if (command == "isready")
        sendLine("readyok");
    else if (command == "setoption")
        setOptionCommand(words, i + 1);
    else if (command == "ucinewgame")
        newGame();
    else if (command == "position")
        positionCommand(words, i + 1, cut);
    else if (command == "go")
        goCommand(words, i + 1);
    else if (command == "quit")
        quitRequested = 1;
    else if (command == "debug")
        debugCommand(words, i + 1);
    // register is accepted and ignored; stop and ponderhit without a search have nothing to act
    // on.
}

// Start-up has reported a missing settings file without ending the line (the xboard program
// prints it as it is); looked for where the configuration looks.
int settingsFileMissing() {
    std::string besideProgram = std::string(programDir) + "Falconte.cfg";
    for (const std::string& name : {besideProgram, std::string("Falconte.cfg")}) {
        std::FILE* file = std::fopen(name.c_str(), "r");
        if (file != nullptr) {
            std::fclose(file);
            return 0;
        }
    }
    return 1;
}

}  // namespace

Words splitWords(const std::string& line) {
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::size_t commandIndex(const Words& words) {
    for (std::size_t i = 0; i < words.size(); ++i)
        for (const char* command : COMMANDS)
            if (words[i] == command) return i;
    return words.size();
}

int readDecimal(const std::string& word, long long limit, long long& value) {
    if (word.empty() || word.size() > 18) return 0;
    long long parsed = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return 0;
        parsed = parsed * 10 + (c - '0');
    }
    if (parsed > limit) return 0;
    value = parsed;
    return 1;
}

void sendLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void infoString(const std::string& text) { sendLine("info string " + text); }

Move findUciMove(const Position& position, const std::string& text) {
    if (text.size() != 4 && text.size() != 5) return 0;
    MoveList list;
    generateMoves(position, list);
    for (int i = 0; i < list.count; ++i) {
        Move move = list.entries[i].move;
        if (moveCoordinates(move) != text) continue;
        Position after = position;
        return makeMove(after, move) ? move : 0;
    }
    return 0;
}

Move readUciMove(const Position& position, const std::string& text) {
    std::string coordinates = text;
    if (coordinates.size() == 5 && coordinates[4] >= 'A' && coordinates[4] <= 'Z')
        coordinates[4] = char(coordinates[4] - 'A' + 'a');
    if (coordinates.size() == 4) {
        const Square from = squareFromText(coordinates.c_str());
        const Square to = squareFromText(coordinates.c_str() + 2);
        const int side = position.sideToMove;
        if (from != NO_SQUARE && to != NO_SQUARE && rankOf(from) == rankOf(to) &&
            holds(position, from, KING, side) && holds(position, to, ROOK, side))
            coordinates[2] = fileOf(to) > fileOf(from) ? 'g' : 'c';
    }
    return findUciMove(position, coordinates);
}

void debugCommand(const Words& words, std::size_t first) {
    if (first < words.size() && words[first] == "on") debugMode = 1;
    if (first < words.size() && words[first] == "off") debugMode = 0;
}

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
    frontEnd = uciFrontEnd;
    useUciSearchFlags();
    bookEnabled = ownBookOption;
    // Started with "uci" there is neither a banner nor the xboard mode that ends the settings
    // message's line, so it is ended here; in every other start it already is.
    if (start == UCI_BY_ARGUMENT && settingsFileMissing()) std::fputs("\n", stdout);
    if (start == UCI_BY_FIRST_WORD) handshake();
    std::fflush(stdout);

    std::string line;
    while (!quitRequested) {
        int cut = 0;
        if (hasPendingLine) {
            line = pendingLine;
            cut = pendingLineCut;
            hasPendingLine = 0;
        } else {
            int read = readLine(line, MAX_UCI_LINE);
            if (read == 0) break;  // the end of input is "quit"
            cut = read == 2;
        }
        runLine(line, cut);
    }
}

void resetUciSession() {
    quitRequested = 0;
    debugMode = 0;
    pendingLine.clear();
    pendingLineCut = 0;
    hasPendingLine = 0;
    resetOptions();
    resetSearchCommand();
}
