#include "game/config.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "book/book.h"
#include "eval/evaluate.h"
#include "game/gameControl.h"
#include "search/hashTables.h"
#include "search/searchThreads.h"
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
        if (std::strcmp(word, "STILE") == 0 && !readFileInteger(file, playingStyle)) return;
        if (playingStyle < 1 || playingStyle > 2) playingStyle = settingsDefaults.style;
        // Book names are cut to their buffers, never overrun.
        if (std::strcmp(word, "BOOK_Start") == 0 &&
            !readFileWord(file, startBookName, sizeof startBookName))
            return;
        if (std::strcmp(word, "BOOK_Elite") == 0 &&
            !readFileWord(file, eliteBookName, sizeof eliteBookName))
            return;
        if (std::strcmp(word, "TABELLA_HASH") == 0) {
            int megabytes;
            if (!readFileInteger(file, megabytes)) return;
            setHashSize(megabytes);
            continue;
        }
        if (std::strcmp(word, "THREADS") == 0) {
            int threads;
            if (!readFileInteger(file, threads)) return;
            if (threads > 0) setSearchThreads(threads);
            continue;
        }
        skipRestOfLine(file);
    }
}

}  // namespace

void resetSettings() {
    playingStyle = settingsDefaults.style;
    std::snprintf(startBookName, sizeof startBookName, "%s", settingsDefaults.startBook);
    std::snprintf(eliteBookName, sizeof eliteBookName, "%s", settingsDefaults.eliteBook);
}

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
