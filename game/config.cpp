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

constexpr const char* SETTINGS_FILE_NAME = "Falconte.cfg";

// The settings file, wherever the program looks for it: every reader and every check of it finds
// it here, so that none can see a file another would not read.
std::FILE* openSettingsFile() { return openBesideProgram(SETTINGS_FILE_NAME, "rb"); }

// The settings file's text as bytes (UTF-16 already decoded), and how far the reading has got.
struct SettingsText {
    std::string bytes;
    std::size_t position = 0;
};

// The next byte of the text, or EOF at its end.
int nextByte(SettingsText& file) {
    if (file.position >= file.bytes.size()) return EOF;
    return static_cast<unsigned char>(file.bytes[file.position++]);
}

// Gives back the byte nextByte returned last (never called after EOF).
void putBack(SettingsText& file) { --file.position; }

// The next white-space-delimited word, cut to size - 1 characters; 0 at the end of the file.
int readFileWord(SettingsText& file, char* word, int size) {
    int c;
    while ((c = nextByte(file)) != EOF && isBlank(c)) {
    }
    if (c == EOF) return 0;
    int length = 0;
    while (c != EOF && !isBlank(c)) {
        if (length < size - 1) word[length++] = char(c);
        c = nextByte(file);
    }
    // The blank after the word belongs to the rest of its line.
    if (c != EOF) putBack(file);
    word[length] = '\0';
    return 1;
}

// An optionally signed decimal integer after white space; 0 when none can be read there.
int readFileInteger(SettingsText& file, int& value) {
    int c;
    while ((c = nextByte(file)) != EOF && isBlank(c)) {
    }
    std::string text;
    if (c == '+' || c == '-') {
        text += char(c);
        c = nextByte(file);
    }
    while (c >= '0' && c <= '9') {
        text += char(c);
        c = nextByte(file);
    }
    if (c != EOF) putBack(file);
    return integerFromText(text, value);
}

// The rest of the line, at most 198 characters of it and its end; a longer rest is read on as
// further words.
void skipRestOfLine(SettingsText& file) {
    for (int taken = 0; taken < 198; ++taken) {
        int c = nextByte(file);
        if (c == EOF || c == '\n') return;
    }
    int c = nextByte(file);
    if (c != '\n' && c != EOF) putBack(file);
}

// A code point as UTF-8, so that a book name outside ASCII stays one name.
void appendUtf8(std::string& text, unsigned codePoint) {
    if (codePoint < 0x80) {
        text += char(codePoint);
    } else if (codePoint < 0x800) {
        text += char(0xC0 | (codePoint >> 6));
        text += char(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += char(0xE0 | (codePoint >> 12));
        text += char(0x80 | ((codePoint >> 6) & 0x3F));
        text += char(0x80 | (codePoint & 0x3F));
    } else {
        text += char(0xF0 | (codePoint >> 18));
        text += char(0x80 | ((codePoint >> 12) & 0x3F));
        text += char(0x80 | ((codePoint >> 6) & 0x3F));
        text += char(0x80 | (codePoint & 0x3F));
    }
}

// UTF-16 after its byte-order mark, in the byte order the mark gave, as UTF-8. A surrogate
// without its partner becomes U+FFFD; an odd last byte is no character and is dropped.
std::string decodeUtf16(const std::string& raw, int bigEndian) {
    std::string text;
    auto unitAt = [&](std::size_t i) {
        unsigned first = static_cast<unsigned char>(raw[i]);
        unsigned second = static_cast<unsigned char>(raw[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    for (std::size_t i = 2; i + 1 < raw.size(); i += 2) {
        unsigned unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < raw.size() && unitAt(i + 2) >= 0xDC00 &&
            unitAt(i + 2) < 0xE000) {
            appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            appendUtf8(text, 0xFFFD);
        } else {
            appendUtf8(text, unit);
        }
    }
    return text;
}

// The file's bytes as the keys are read from them. Notepad saves a file as UTF-8 with a
// byte-order mark in front, which is no part of the first word (that would otherwise be no key
// and take its line with it); saved as "Unicode" it is UTF-16 with its mark, every other byte a
// zero, in which no key would be found at all.
SettingsText settingsText(std::FILE* file) {
    std::string raw;
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) raw.append(chunk, count);
    if (raw.starts_with("\xEF\xBB\xBF")) return {raw.substr(3)};
    if (raw.starts_with("\xFF\xFE")) return {decodeUtf16(raw, 0)};
    if (raw.starts_with("\xFE\xFF")) return {decodeUtf16(raw, 1)};
    return {raw};
}

void readSettings(SettingsText& file) {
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

int settingsFilePresent() {
    std::FILE* file = openSettingsFile();
    if (file == nullptr) return 0;
    std::fclose(file);
    return 1;
}

void readConfiguration() {
    std::FILE* file = openSettingsFile();
    if (file == nullptr) {
        // An interface reads whole lines: there the message must end its own, or it swallows the
        // engine's next line. A console user sees the banner follow, which begins a new line.
        std::printf("Errore(manca il file %s)%s", SETTINGS_FILE_NAME, xboardMode ? "\n" : "");
        return;
    }
    SettingsText text = settingsText(file);
    std::fclose(file);
    readSettings(text);
}
