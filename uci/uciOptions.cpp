#include "uci/uciOptions.h"

#include <cstring>
#include <string>

#include "book/book.h"
#include "eval/evaluate.h"
#include "game/config.h"
#include "game/gameControl.h"
#include "search/hashTables.h"
#include "search/searchConstants.h"
#include "search/searchThreads.h"

namespace {

constexpr std::size_t BOOK_NAME_ROOM = sizeof startBookName - 1;

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::string checkText(int value) { return value ? "true" : "false"; }

// A check value: "true" or "false" in any case.
int readCheck(const std::string& name, const std::string& value, int& result) {
    std::string word = lowerCase(value);
    if (word == "true" || word == "false") {
        result = word == "true";
        return 1;
    }
    infoString("valore non valido per " + name + ": \"" + value + "\" (true o false)");
    return 0;
}

int readSpin(const std::string& name, const std::string& value, long long low, long long high,
             long long& result) {
    long long number = 0;
    const int negative = !value.empty() && value[0] == '-';
    if (!readDecimal(negative ? value.substr(1) : value, 1000000000000LL, number)) {
        infoString("valore non valido per " + name + ": \"" + value + "\"");
        return 0;
    }
    if (negative) number = -number;
    if (number < low || number > high) {
        infoString("valore fuori intervallo per " + name + ": " + value + " (" +
                   std::to_string(low) + ".." + std::to_string(high) + ")");
        return 0;
    }
    result = number;
    return 1;
}

// A book file name; the GUIs' "<empty>" is the empty name, which names no book.
void setBookName(const std::string& name, const std::string& value, char* bookName) {
    std::string file = value == "<empty>" ? "" : value;
    if (file.size() > BOOK_NAME_ROOM) {
        infoString("nome troppo lungo per " + name + " (al massimo " +
                   std::to_string(BOOK_NAME_ROOM) + " caratteri)");
        return;
    }
    std::memcpy(bookName, file.c_str(), file.size() + 1);
}

}  // namespace

void printOptions(const UciOptions& options) {
    auto stringDefault = [](const char* text) {
        return std::string(text[0] != '\0' ? text : "<empty>");
    };
    sendLine("option name Hash type spin default " + std::to_string(hashMegabytes) + " min 1 max " +
             std::to_string(MAX_HASH_MEGABYTES));
    sendLine("option name Threads type spin default " + std::to_string(searchThreadCount()) +
             " min 1 max " + std::to_string(MAX_SEARCH_THREADS));
    sendLine("option name Ponder type check default " + checkText(options.ponder));
    sendLine("option name OwnBook type check default " + checkText(options.ownBook));
    sendLine("option name MultiPV type spin default " + std::to_string(options.multiPv) +
             " min 1 max " + std::to_string(MAX_MULTI_PV));
    sendLine("option name UCI_AnalyseMode type check default " + checkText(options.analyseMode));
    sendLine("option name Style type spin default " + std::to_string(playingStyle) +
             " min 1 max 2");
    sendLine("option name BookStart type string default " + stringDefault(startBookName));
    sendLine("option name BookElite type string default " + stringDefault(eliteBookName));
    sendLine("option name Clear Hash type button");
}

void setOptionCommand(UciOptions& options, const Words& words, std::size_t first) {
    // setoption name <name> [value <value>]; a name and a value may hold blanks.
    if (first >= words.size() || lowerCase(words[first]) != "name") {
        infoString("setoption senza nome");
        return;
    }
    std::size_t valueAt = first + 1;
    while (valueAt < words.size() && lowerCase(words[valueAt]) != "value") ++valueAt;
    const std::string name = joinedWords(words, first + 1, valueAt);
    const int hasValue = valueAt < words.size();
    const std::string value = hasValue ? joinedWords(words, valueAt + 1, words.size()) : "";
    const std::string key = lowerCase(name);

    if (key == "clear hash") {
        clearHashTables();
        return;
    }
    const char* const known[] = {"hash",  "threads",   "ponder",    "multipv", "uci_analysemode",
                                 "style", "bookstart", "bookelite", "ownbook"};
    int isKnown = 0;
    for (const char* option : known) isKnown |= key == option;
    if (!isKnown) {
        infoString("opzione sconosciuta: \"" + name + "\"");
        return;
    }
    if (!hasValue) {
        infoString("manca il valore per " + name);
        return;
    }

    long long number = 0;
    int flag = 0;
    if (key == "hash") {
        if (!readSpin("Hash", value, 1, MAX_HASH_MEGABYTES, number)) return;
        // A failed allocation keeps the tables in use.
        if (!setHashSize(int(number)))
            infoString("memoria insufficiente per Hash " + value + ": restano " +
                       std::to_string(hashMegabytes) + " MB");
    } else if (key == "threads") {
        if (!readSpin("Threads", value, 1, MAX_SEARCH_THREADS, number)) return;
        setSearchThreads(int(number));
    } else if (key == "ponder") {
        if (!readCheck("Ponder", value, flag)) return;
        options.ponder = flag;
    } else if (key == "ownbook") {
        if (!readCheck("OwnBook", value, flag)) return;
        options.ownBook = flag;
        bookEnabled = flag;
        bookMisses = 0;
    } else if (key == "multipv") {
        if (!readSpin("MultiPV", value, 1, MAX_MULTI_PV, number)) return;
        options.multiPv = int(number);
    } else if (key == "uci_analysemode") {
        if (!readCheck("UCI_AnalyseMode", value, flag)) return;
        options.analyseMode = flag;
    } else if (key == "style") {
        if (!readSpin("Style", value, 1, 2, number)) return;
        playingStyle = int(number);
    } else if (key == "bookstart") {
        setBookName("BookStart", value, startBookName);
    } else {
        setBookName("BookElite", value, eliteBookName);
    }
}

void resetOptions(UciOptions& options) {
    options = UciOptions();
    resetSettings();
}
