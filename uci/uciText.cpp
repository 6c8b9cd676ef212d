/*
 * Turns input lines into words, numbers and moves, and writes the replies. A line passes from
 * takeUciLine through splitWords to commandIndex, and the command functions get the words with the
 * index after the command. readUciMove rewrites GUI spellings of a move and leaves matching and
 * legality to findUciMove. infoString escapes its text through visibleText, while sendLine writes
 * what it is given unchanged.
 */
#include "uci/uciText.h"

#include <cstdio>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "board/notation.h"
#include "system/inputPolling.h"
#include "system/words.h"

namespace {

// Matched whole and case-sensitively. commandIndex skips a word not listed here, so a new command
// needs an entry as well as its branch in runLine.
const char* const COMMANDS[] = {"uci",      "debug",      "isready",  "setoption",
                                "register", "ucinewgame", "position", "go",
                                "stop",     "ponderhit",  "quit"};

}  // namespace

Words splitWords(const std::string& line) {
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        // Trailing blanks leave start at the end of the line; the test keeps them from adding an
        // empty word.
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
    // Eighteen digits stay below 10^18, which long long holds, so the loop cannot overflow.
    // Leading zeros count towards the length.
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

std::string joinedWords(const Words& words, std::size_t first, std::size_t last) {
    std::string text;
    for (std::size_t i = first; i < last; ++i) text += (i > first ? " " : "") + words[i];
    return text;
}

int takeUciLine(std::string& line) {
    const int read = readLine(line, MAX_UCI_LINE);
    if (read != 2) return read;
    // Not one word of it is read: what is left of a cut line could be any command.
    line.clear();
    infoString("riga ignorata: oltre " + std::to_string(MAX_UCI_LINE) + " caratteri");
    return 2;
}

void sendLine(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void infoString(const std::string& text) { sendLine("info string " + visibleText(text)); }

std::string visibleText(const std::string& text) {
    std::string shown;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The unsigned byte keeps UTF-8 text intact: values from 0x80 up would be negative in a
        // signed char and get escaped. A tab becomes \x09.
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(byte));
        shown += escaped;
    }
    return shown;
}

Move findUciMove(const Position& position, const std::string& text) {
    if (text.size() != 4 && text.size() != 5) return 0;
    MoveList list;
    generateMoves(position, list);
    for (int i = 0; i < list.count; ++i) {
        Move move = list.entries[i].move;
        if (moveCoordinates(move) != text) continue;
        // The move is tried on a copy, so the caller's position stays as it was.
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
        // Both squares are checked before rankOf and holds use them. With the king on e1, e1h1
        // becomes e1g1 and e1a1 becomes e1c1.
        if (from != NO_SQUARE && to != NO_SQUARE && rankOf(from) == rankOf(to) &&
            holds(position, from, KING, side) && holds(position, to, ROOK, side))
            coordinates[2] = fileOf(to) > fileOf(from) ? 'g' : 'c';
    }
    return findUciMove(position, coordinates);
}

void debugCommand(const Words& words, std::size_t first, int& debugMode) {
    // A missing or different word leaves the mode unchanged.
    if (first < words.size() && words[first] == "on") debugMode = 1;
    if (first < words.size() && words[first] == "off") debugMode = 0;
}
