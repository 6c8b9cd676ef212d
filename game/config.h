// The settings file "Falconte.cfg": playing style, the two book names and the hash size.
#pragma once

// What the settings file sets, at the values the program has without one. The hash size is the
// tables' own (search/hashTables.h).
struct SettingsDefaults {
    int style;              // STILE: 1 or 2
    const char* startBook;  // BOOK_Start
    const char* eliteBook;  // BOOK_Elite
};
inline constexpr SettingsDefaults settingsDefaults = {
    .style = 1,
    .startBook = "Start.obk",
    .eliteBook = "Elite.obk",
};

// The style and the book names back to their defaults.
void resetSettings();

// Reads the file next to the program (programDir, then linkedProgramDir), else in the current
// directory; without any it reports the missing file and keeps every default.
void readConfiguration();
