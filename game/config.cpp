#include "game/config.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "game/gameControl.h"
#include "game/settings.h"
#include "system/programFiles.h"
#include "system/words.h"

namespace {

// The next white-space-delimited word, cut to size - 1 characters; 0 at the end of the file.
int readFileWord(std::FILE* file, char* word, int size) {
    int c;
    while ((c = std::fgetc(file)) != EOF && isBlank(c)) {
    }
    if (c == EOF) return 0;
    int length = 0;
    while (c != EOF && !isBlank(c)) {
        if (length < size - 1) word[length++] = char(c);
        c = std::fgetc(file);
    }
    // The blank after the word belongs to the rest of its line.
    if (c != EOF) std::ungetc(c, file);
    word[length] = '\0';
    return 1;
}

// An optionally signed decimal integer after white space; 0 when none can be read there.
int readFileInteger(std::FILE* file, int& value) {
    int c;
    while ((c = std::fgetc(file)) != EOF && isBlank(c)) {
    }
    std::string text;
    if (c == '+' || c == '-') {
        text += char(c);
        c = std::fgetc(file);
    }
    while (c >= '0' && c <= '9') {
        text += char(c);
        c = std::fgetc(file);
    }
    if (c != EOF) std::ungetc(c, file);
    return integerFromText(text, value);
}

// The rest of the line, at most 198 characters of it and its end; a longer rest is read on as
// further words.
void skipRestOfLine(std::FILE* file) {
    for (int taken = 0; taken < 198; ++taken) {
        int c = std::fgetc(file);
        if (c == EOF || c == '\n') return;
    }
    int c = std::fgetc(file);
    if (c != '\n' && c != EOF) std::ungetc(c, file);
}

// Notepad saves a file as UTF-8 with a byte-order mark in front; it is no part of the first word,
// which would otherwise be no key and take its line with it.
void skipByteOrderMark(std::FILE* file) {
    for (int expected : {0xEF, 0xBB, 0xBF}) {
        if (std::fgetc(file) != expected) {
            std::rewind(file);
            return;
        }
    }
}

void readSettings(std::FILE* file) {
    skipByteOrderMark(file);
    char word[100];
    while (readFileWord(file, word, sizeof word)) {
        if (word[0] == '#') {
            skipRestOfLine(file);
            continue;
        }
        const Setting* setting = settingOfFileKey(word);
        if (setting == nullptr) {
            skipRestOfLine(file);
            continue;
        }
        // A value that cannot be read ends the reading; book names are cut to their buffers,
        // never overrun.
        if (setting->kind == SettingKind::FILE_NAME) {
            if (!readFileWord(file, setting->text, int(setting->room))) return;
        } else {
            int value;
            if (!readFileInteger(file, value)) return;
            applySetting(*setting, value);
        }
        if (setting->fileSkipsRest) skipRestOfLine(file);
    }
}

}  // namespace

void readConfiguration() {
    std::FILE* file = openBesideProgram("Falconte.cfg", "r");
    if (file == nullptr) {
        // An interface reads whole lines: there the message must end its own, or it swallows the
        // engine's next line. A console user sees the banner follow, which begins a new line.
        std::printf(xboardMode ? "Errore(manca il file Falconte.cfg)\n"
                               : "Errore(manca il file Falconte.cfg)");
        return;
    }
    readSettings(file);
    std::fclose(file);
}
