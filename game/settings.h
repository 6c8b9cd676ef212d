// The engine's settings, each once: its key in the settings file, its UCI option, its word on the
// command line, its kind, range and default, and how it is applied. The settings file
// (game/config.h), the UCI options and the command line all read this one table.
#pragma once

#include <cstddef>
#include <string>

enum class SettingKind { NUMBER, CHECK, FILE_NAME };

// What a number out of range in the settings file or on the command line does: the key's default is
// taken, the setting stays as it was, or the nearest end of the range is taken for a value above it
// (one below it stays as it was).
enum class FileRange { USE_DEFAULT, KEEP, CLAMP_ABOVE };

struct Setting {
    const char* fileKey;     // in the settings file; null for a setting the file sets otherwise
    const char* optionName;  // the UCI option
    SettingKind kind;
    // A resource the program has sized (the tables, the thread pool): a reset leaves it as it is,
    // and the UCI handshake lists it first, before the session's own options.
    int resource = 0;
    // A number, or a check (0 or 1): its range and default (the hash size's default is the
    // tables' own start-up size), the value in use, and applying a value in range, which returns
    // 0 when it could not be applied (memory).
    int low = 0;
    int high = 0;
    int defaultValue = 0;
    int (*current)() = nullptr;
    int (*apply)(int value) = nullptr;
    FileRange fileRange = FileRange::KEEP;
    // How the settings file and the command line apply a number, when not as above.
    void (*applyFromFile)(int value) = nullptr;
    // The settings file skips the rest of the key's line after its value.
    int fileSkipsRest = 0;
    // The command line's word for the number, the number the argument after it; the word counts
    // only among the first commandWordWithin arguments, when that is not 0.
    const char* commandWord = nullptr;
    int commandWordWithin = 0;
    // A file name: its default and the buffer that holds it (room with the terminating 0).
    const char* defaultText = nullptr;
    char* text = nullptr;
    std::size_t room = 0;
};

// Every setting, in the order the UCI handshake lists them.
extern const Setting settingsTable[];
extern const std::size_t settingCount;

// The playing level (search/playingLevel.h): whether the play is limited, and the rating it then
// aims at, the settings UCI_LimitStrength and UCI_Elo. The settings file's LIVELLO_ELO and the
// command line's "elo N" set both (0: full strength). Analysis is always at full strength.
extern int levelLimited;
extern int levelElo;
// The level a game move is searched at: 0 for full strength.
int gameLevelElo();

// The setting of a settings-file key (exact), or of a UCI option name (in any case); null for
// none.
const Setting* settingOfFileKey(const char* key);
const Setting* settingOfOption(const std::string& name);

// A number for the setting as the settings file and the command line give it: applied when in
// range, else as the setting's fileRange says.
void applySetting(const Setting& setting, int value);

// The settings' words on the command line (argv[0] is the program's path), each followed by a
// decimal number from 0 to 1000000 that applySetting applies; a word without such a number after
// it is ignored.
void applyCommandLine(int argc, const char* const* argv);

// Every setting but the resources back to its default.
void resetSettings();
