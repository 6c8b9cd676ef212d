/*
 * Lists the engine's options for the GUI and carries out its setoption commands. An option is
 * either an entry of settingsTable, whose kind chooses how it is printed and set, or a field of
 * the caller's UciOptions, handled by name. setOptionCommand splits the words into name and value,
 * refuses unknown names and missing values, then passes a table setting to its helper or writes
 * the session field itself. The value readers report a bad value in an info string and leave their
 * result alone, so a refused value changes nothing. OwnBook also writes the book state that game
 * control holds.
 */
#include "uci/uciOptions.h"

#include <cstring>
#include <string>

#include "game/gameControl.h"
#include "game/settings.h"
#include "search/hashTables.h"
#include "search/searchConstants.h"
#include "system/words.h"

namespace {

std::string checkText(int value) { return value ? "true" : "false"; }

// A check value: "true" or "false" in any case.
int readCheck(const std::string& name, const std::string& value, int& result) {
    // Only this copy is lower-cased; the message below quotes the value as the GUI sent it.
    std::string word = lowerCase(value);
    if (word == "true" || word == "false") {
        result = word == "true";
        return 1;
    }
    infoString("valore non valido per " + name + ": \"" + value + "\" (true o false)");
    return 0;
}

// Reads a whole number within low..high, both included. readDecimal takes digits only, so the sign
// is removed first and put back afterwards: "-5" is read as 5 and becomes -5 before the range
// check. On failure result keeps its value.
int readSpin(const std::string& name, const std::string& value, long long low, long long high,
             long long& result) {
    long long number = 0;
    const int negative = !value.empty() && value[0] == '-';
    // The limit applies to the digits alone and is separate from the option's range: 2000000000000
    // is reported as not valid, not as out of range.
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
void setFileName(const Setting& setting, const std::string& value) {
    const std::string file = value == "<empty>" ? "" : value;
    // The buffer's room includes the terminating zero, so a room of 64 takes names of up to 63
    // characters. A longer name is refused whole, not cut, and the old one stays.
    const std::size_t room = setting.room - 1;
    if (file.size() > room) {
        infoString(std::string("nome troppo lungo per ") + setting.optionName + " (al massimo " +
                   std::to_string(room) + " caratteri)");
        return;
    }
    // The extra byte copies the terminating zero, which the check above left room for.
    std::memcpy(setting.text, file.c_str(), file.size() + 1);
}

void setNumber(const Setting& setting, const std::string& value) {
    long long number = 0;
    if (!readSpin(setting.optionName, value, setting.low, setting.high, number)) return;
    // A failed allocation keeps the tables in use.
    if (!setting.apply(int(number)))
        infoString(std::string("memoria insufficiente per ") + setting.optionName + " " + value +
                   ": restano " + std::to_string(setting.current()) + " MB");
}

// A check setting; a value that is neither true nor false changes nothing.
void setCheck(const Setting& setting, const std::string& value) {
    int flag = 0;
    if (readCheck(setting.optionName, value, flag)) setting.apply(flag);
}

// "option name <name> type spin|check|string ...", its current value as the default.
void printSetting(const Setting& setting) {
    const std::string head = std::string("option name ") + setting.optionName;
    if (setting.kind == SettingKind::FILE_NAME) {
        // An empty name is shown as "<empty>", the word setFileName turns back into the empty
        // name, so a GUI may send the default back unchanged.
        sendLine(head + " type string default " +
                 (setting.text[0] != '\0' ? setting.text : "<empty>"));
        return;
    }
    if (setting.kind == SettingKind::CHECK) {
        sendLine(head + " type check default " + checkText(setting.current()));
        return;
    }
    // Each kind other than FILE_NAME and CHECK is printed as a spin; setOptionCommand likewise
    // sends those kinds to setNumber.
    sendLine(head + " type spin default " + std::to_string(setting.current()) + " min " +
             std::to_string(setting.low) + " max " + std::to_string(setting.high));
}

// The settings that are resources (resources 1), or the others (0), in the table's order.
void printSettings(int resources) {
    // The match is exact: an entry whose resource is neither 0 nor 1 would appear in neither of
    // the two passes of printOptions.
    for (std::size_t i = 0; i < settingCount; ++i)
        if (settingsTable[i].resource == resources) printSetting(settingsTable[i]);
}

}  // namespace

void printOptions(const UciOptions& options) {
    // In the order the handshake keeps: the program's resources, the session's own options, then
    // the settings of the play.
    printSettings(1);
    sendLine("option name Ponder type check default " + checkText(options.ponder));
    sendLine("option name OwnBook type check default " + checkText(options.ownBook));
    sendLine("option name MultiPV type spin default " + std::to_string(options.multiPv) +
             " min 1 max " + std::to_string(MAX_MULTI_PV));
    sendLine("option name UCI_AnalyseMode type check default " + checkText(options.analyseMode));
    printSettings(0);
    sendLine("option name Clear Hash type button");
}

void setOptionCommand(UciOptions& options, const Words& words, std::size_t first) {
    // setoption name <name> [value <value>]; a name and a value may hold blanks.
    if (first >= words.size() || lowerCase(words[first]) != "name") {
        infoString("setoption senza nome");
        return;
    }
    // Stops at the first "value", or at words.size() when there is none. For "setoption name
    // MultiPV value 3" first is 1, the scan starts at 2 and stops at 3, so the name is word 2 and
    // the value word 4. A later "value" belongs to the value itself.
    std::size_t valueAt = first + 1;
    while (valueAt < words.size() && lowerCase(words[valueAt]) != "value") ++valueAt;
    const std::string name = joinedWords(words, first + 1, valueAt);
    const int hasValue = valueAt < words.size();
    const std::string value = hasValue ? joinedWords(words, valueAt + 1, words.size()) : "";
    const std::string key = lowerCase(name);

    // The button takes no value and is in neither list of names below, so it must be handled
    // before the checks for an unknown name and a missing value.
    if (key == "clear hash") {
        clearHashTables();
        return;
    }
    // These names must match the branches at the end of the function. The last branch tests no
    // name, so a name added here without a branch of its own would set UCI_AnalyseMode.
    const char* const sessionOptions[] = {"ponder", "multipv", "uci_analysemode", "ownbook"};
    const Setting* setting = settingOfOption(name);
    int isKnown = setting != nullptr;
    for (const char* option : sessionOptions) isKnown |= key == option;
    if (!isKnown) {
        infoString("opzione sconosciuta: \"" + name + "\"");
        return;
    }
    if (!hasValue) {
        infoString("manca il valore per " + name);
        return;
    }

    // Table settings are served first; a session option of the same name would never be reached.
    if (setting != nullptr) {
        if (setting->kind == SettingKind::FILE_NAME)
            setFileName(*setting, value);
        else if (setting->kind == SettingKind::CHECK)
            setCheck(*setting, value);
        else
            setNumber(*setting, value);
        return;
    }
    long long number = 0;
    int flag = 0;
    if (key == "ponder") {
        if (!readCheck("Ponder", value, flag)) return;
        options.ponder = flag;
    } else if (key == "ownbook") {
        if (!readCheck("OwnBook", value, flag)) return;
        // The option keeps what the handshake shows, while bookEnabled is what a search consults.
        // A game move in analysis mode clears bookEnabled but not the option, so sending OwnBook
        // true again turns the books back on, with the count of misses starting afresh.
        options.ownBook = flag;
        bookEnabled = flag;
        bookMisses = 0;
    } else if (key == "multipv") {
        // The bounds are those printOptions announces, so the cast to int below loses nothing.
        if (!readSpin("MultiPV", value, 1, MAX_MULTI_PV, number)) return;
        options.multiPv = int(number);
    } else {
        if (!readCheck("UCI_AnalyseMode", value, flag)) return;
        options.analyseMode = flag;
    }
}

void resetOptions(UciOptions& options) {
    // A fresh UciOptions brings back the session's defaults; the table settings live outside it
    // and need their own reset.
    options = UciOptions();
    resetSettings();
}
