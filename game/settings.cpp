/*
 * Describes each setting as one row of a table and lets the settings file, the UCI options and the
 * command line all work from those rows. A row is found by its file key, option name or command
 * word; a number from the file or the command line then passes through applySetting, which settles
 * its range before the row's own function stores it. Resetting has to come before the file is
 * read, and the file before the command line, since each step overwrites what the one before it
 * set.
 */
#include "game/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "eval/evaluate.h"
#include "search/hashTables.h"
#include "search/playingLevel.h"
#include "search/searchConstants.h"
#include "search/searchThreads.h"
#include "system/words.h"

namespace {

// The table needs plain function pointers of one shape, so small wrappers like these stand between
// a row and the variable or module that holds its value. An apply wrapper returns 1 because a
// plain assignment cannot fail.
int currentStyle() { return playingStyle; }
int applyStyle(int style) {
    playingStyle = style;
    return 1;
}
int currentHash() { return hashMegabytes; }
int currentThreads() { return searchThreadCount(); }
int applyThreads(int count) {
    setSearchThreads(count);
    return 1;
}

int currentLevelLimited() { return levelLimited; }
int applyLevelLimited(int limited) {
    levelLimited = limited;
    return 1;
}
int currentLevelElo() { return levelElo; }
int applyLevelElo(int elo) {
    levelElo = elo;
    return 1;
}
// A level from the file or the command line turns the limit on; 0 turns it off, a rating below
// the lowest level is the lowest and one above the highest the highest.
void applyLevelFromFile(int elo) {
    // A negative number changes nothing. With 0 only the limit is cleared: levelElo keeps its
    // rating, ready for when the limit is turned on again.
    if (elo < 0) return;
    levelLimited = elo > 0;
    if (elo > 0) levelElo = std::clamp(elo, MIN_LEVEL_ELO, MAX_LEVEL_ELO);
}

// A decimal number after a setting's word on the command line, from 0 to 1000000; 0 (nothing
// done) for text that is not one.
int commandLineNumber(const char* text, int& number) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Text without digits leaves end at its start, and "64k" leaves it at the k, so both are
    // refused. A number too long for a long comes back as the type's extreme value and fails the
    // range test. On refusal number is left untouched.
    if (end == text || *end != '\0' || value < 0 || value > 1000000) return 0;
    number = int(value);
    return 1;
}

}  // namespace

int levelLimited = 0;
int levelElo = DEFAULT_LEVEL_ELO;

int gameLevelElo() { return levelLimited ? levelElo : 0; }

// A field left out of a row takes its default from Setting, so a row without fileRange, such as
// the hash size, ignores a number out of range.
const Setting settingsTable[] = {
    // The command line's "hash" follows the program's name or a first word ("xboard hash 64").
    {.fileKey = "TABELLA_HASH",
     .optionName = "Hash",
     .kind = SettingKind::NUMBER,
     .resource = 1,
     .low = 1,
     .high = MAX_HASH_MEGABYTES,
     .defaultValue = 8,  // the tables' size at start-up
     .current = currentHash,
     .apply = setHashSize,
     .commandWord = "hash",
     .commandWordWithin = 2},
    {.fileKey = "THREADS",
     .optionName = "Threads",
     .kind = SettingKind::NUMBER,
     .resource = 1,
     .low = 1,
     .high = MAX_SEARCH_THREADS,
     .defaultValue = 1,
     .current = currentThreads,
     .apply = applyThreads,
     .fileRange = FileRange::CLAMP_ABOVE,
     .commandWord = "threads"},
    // Set by the file and the command line together with the rating, through LIVELLO_ELO.
    {.fileKey = nullptr,
     .optionName = "UCI_LimitStrength",
     .kind = SettingKind::CHECK,
     .low = 0,
     .high = 1,
     .defaultValue = 0,
     .current = currentLevelLimited,
     .apply = applyLevelLimited},
    {.fileKey = "LIVELLO_ELO",
     .optionName = "UCI_Elo",
     .kind = SettingKind::NUMBER,
     .low = MIN_LEVEL_ELO,
     .high = MAX_LEVEL_ELO,
     .defaultValue = DEFAULT_LEVEL_ELO,
     .current = currentLevelElo,
     .apply = applyLevelElo,
     .applyFromFile = applyLevelFromFile,
     .fileSkipsRest = 1,
     .commandWord = "elo"},
    {.fileKey = "STILE",
     .optionName = "Style",
     .kind = SettingKind::NUMBER,
     .low = 1,
     .high = 2,
     .defaultValue = 1,
     .current = currentStyle,
     .apply = applyStyle,
     .fileRange = FileRange::USE_DEFAULT,
     .fileSkipsRest = 1},
    {.fileKey = "BOOK_Start",
     .optionName = "BookStart",
     .kind = SettingKind::FILE_NAME,
     .fileSkipsRest = 1,
     .defaultText = "Start.obk",
     .text = startBookName,
     .room = sizeof startBookName},
    {.fileKey = "BOOK_Elite",
     .optionName = "BookElite",
     .kind = SettingKind::FILE_NAME,
     .fileSkipsRest = 1,
     .defaultText = "Elite.obk",
     .text = eliteBookName,
     .room = sizeof eliteBookName},
};
const std::size_t settingCount = sizeof settingsTable / sizeof settingsTable[0];

const Setting* settingOfFileKey(const char* key) {
    // Rows without a file key must be passed over, as strcmp may not be given a null pointer.
    for (const Setting& setting : settingsTable)
        if (setting.fileKey != nullptr && std::strcmp(setting.fileKey, key) == 0) return &setting;
    return nullptr;
}

const Setting* settingOfOption(const std::string& name) {
    const std::string wanted = lowerCase(name);
    for (const Setting& setting : settingsTable)
        if (lowerCase(setting.optionName) == wanted) return &setting;
    return nullptr;
}

void applySetting(const Setting& setting, int value) {
    // Such a function does its own range handling: LIVELLO_ELO accepts 0, which the range test
    // below would reject as under the lowest rating.
    if (setting.applyFromFile != nullptr) {
        setting.applyFromFile(value);
        return;
    }
    if (value < setting.low || value > setting.high) {
        if (setting.fileRange == FileRange::KEEP) return;
        if (setting.fileRange == FileRange::USE_DEFAULT) value = setting.defaultValue;
        if (setting.fileRange == FileRange::CLAMP_ABOVE) {
            // Tested before the clamp, or a number that is too low would be raised to the maximum:
            // THREADS 0 changes nothing, while one above the limit becomes the limit.
            if (value < setting.low) return;
            value = setting.high;
        }
    }
    setting.apply(value);
}

void applyCommandLine(int argc, const char* const* argv) {
    for (const Setting& setting : settingsTable) {
        if (setting.commandWord == nullptr) continue;
        // The word at argv[i], its number at argv[i + 1].
        int last = argc - 2;
        // Starting from argc - 2 keeps argv[i + 1] a real argument; with no arguments it is -1 and
        // the loop does not run. For "xboard hash 64" argc is 4, so last is 2 and the word is
        // still found at argv[2].
        if (setting.commandWordWithin != 0) last = std::min(last, setting.commandWordWithin);
        for (int i = 1; i <= last; ++i) {
            int number = 0;
            if (std::strcmp(argv[i], setting.commandWord) == 0 &&
                commandLineNumber(argv[i + 1], number))
                applySetting(setting, number);
        }
    }
}

void resetSettings() {
    for (const Setting& setting : settingsTable) {
        if (setting.resource) continue;
        if (setting.kind == SettingKind::FILE_NAME)
            std::snprintf(setting.text, setting.room, "%s", setting.defaultText);
        else
            setting.apply(setting.defaultValue);
    }
}
