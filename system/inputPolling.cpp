#include "system/inputPolling.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "system/inputSource.h"
#include "system/words.h"

namespace {

// Bytes pulled from the descriptor (or the text given by setInputText) that no reader has taken
// yet: inputBuffer[readPosition .. inputBuffer.size()).
std::string inputBuffer;
std::size_t readPosition = 0;
int endOfInput = 0;  // the descriptor (or the text) has no more bytes
int fromText = 0;    // the input is a given text, not the descriptor
int exhausted = 0;   // a read has met the end of input

// Drops what the readers have consumed, so the buffer does not grow over a long session.
void compactBuffer() {
    if (readPosition > 0 && readPosition == inputBuffer.size()) {
        inputBuffer.clear();
        readPosition = 0;
    } else if (readPosition > 4096) {
        inputBuffer.erase(0, readPosition);
        readPosition = 0;
    }
}

// Pulls one chunk from the descriptor; blocks until some bytes or the end arrive.
void fillBuffer() {
    if (endOfInput) return;
    if (fromText) {
        endOfInput = 1;
        return;
    }
    // Whatever the program has said must be out before it may wait for an answer (the
    // dialogues' questions too).
    std::fflush(stdout);
    readStandardInput();
}

// The next unread character without taking it; -1 at the end of input.
int peekCharacter() {
    while (readPosition >= inputBuffer.size()) {
        if (endOfInput) return -1;
        fillBuffer();
    }
    return static_cast<unsigned char>(inputBuffer[readPosition]);
}

int takeCharacter() {
    int c = peekCharacter();
    if (c >= 0) ++readPosition;
    return c;
}

// Skips white space; 0 (and the end of input noted) when nothing else follows. Every read starts
// here, and only here is consumed input dropped, so positions saved within a read stay valid.
int skipBlanks() {
    compactBuffer();
    int c;
    while ((c = peekCharacter()) >= 0 && isBlank(c)) ++readPosition;
    if (c < 0) {
        exhausted = 1;
        return 0;
    }
    return 1;
}

int isDigit(int c) { return c >= '0' && c <= '9'; }

// Appends the run of digits at the read position to text; returns how many there were.
int takeDigits(std::string& text) {
    int count = 0;
    while (isDigit(peekCharacter())) {
        text += char(takeCharacter());
        ++count;
    }
    return count;
}

int bufferHoldsLine() { return inputBuffer.find('\n', readPosition) != std::string::npos; }

// Without blocking, takes into the buffer whatever the descriptor has ready.
void takeWaitingBytes() {
    if (endOfInput || fromText) return;
    if (pollStandardInputForLine() == InputWaiting::READABLE) fillBuffer();
}

int bufferHoldsWord() {
    for (std::size_t i = readPosition; i < inputBuffer.size(); ++i)
        if (!isBlank(static_cast<unsigned char>(inputBuffer[i]))) return 1;
    return 0;
}

}  // namespace

void appendInput(const char* bytes, std::size_t count) { inputBuffer.append(bytes, count); }

void endInput() { endOfInput = 1; }

int wordWaiting() {
    // The line end left behind after the previous word is no reason to stop a search.
    if (bufferHoldsWord()) return 1;
    // The end of input is waiting too: the loop must get to read it and stop.
    if (endOfInput) return 1;
    if (fromText) return 0;
    switch (pollStandardInputForWord()) {
        case InputWaiting::NOTHING:
            return 0;
        case InputWaiting::READ_NOW:
            return 1;
        case InputWaiting::READABLE:
            // Readable: take what is there into the buffer (this read cannot block) and look for
            // a word, so that a lone line end does not end a ponder search.
            fillBuffer();
            break;
        case InputWaiting::TAKEN:
            break;
    }
    return bufferHoldsWord() || endOfInput;
}

int readWord(char* buffer, int size) {
    if (size > 0) buffer[0] = '\0';
    if (!skipBlanks()) return 0;
    int length = 0;
    int c;
    while ((c = peekCharacter()) >= 0 && !isBlank(c)) {
        ++readPosition;
        if (length < size - 1) buffer[length++] = char(c);
    }
    if (size > 0) buffer[length] = '\0';
    return 1;
}

int peekWord(char* buffer, int size) {
    if (size > 0) buffer[0] = '\0';
    if (!skipBlanks()) return 0;
    // Reading on only appends to the buffer, so the word's start stays where it is.
    const std::size_t start = readPosition;
    readWord(buffer, size);
    readPosition = start;
    return 1;
}

int readLine(std::string& line, std::size_t maxLength) {
    line.clear();
    compactBuffer();
    if (peekCharacter() < 0) {
        exhausted = 1;
        return 0;
    }
    // One character beyond the limit is kept, so that a carriage return that ends a line of
    // exactly maxLength characters is not taken for more text.
    int overflow = 0;
    int c;
    while ((c = takeCharacter()) >= 0 && c != '\n') {
        if (line.size() <= maxLength)
            line += char(c);
        else
            overflow = 1;
    }
    if (!overflow && !line.empty() && line.back() == '\r') line.pop_back();
    if (overflow || line.size() > maxLength) {
        line.resize(maxLength);
        return 2;
    }
    return 1;
}

int lineWaiting() {
    if (bufferHoldsLine() || endOfInput) return 1;
    takeWaitingBytes();
    return bufferHoldsLine() || endOfInput;
}

int readInteger(int& value) {
    if (!skipBlanks()) return 0;
    std::size_t start = readPosition;
    std::string text;
    int c = peekCharacter();
    if (c == '+' || c == '-') text += char(takeCharacter());
    if (takeDigits(text) == 0) {
        // A sign without digits is not a number: it stays in the input.
        readPosition = start;
        return 0;
    }
    return integerFromText(text, value);
}

int readNumber(double& value) {
    if (!skipBlanks()) return 0;
    std::size_t start = readPosition;
    std::string text;
    int c = peekCharacter();
    if (c == '+' || c == '-') text += char(takeCharacter());
    int digits = takeDigits(text);
    if (peekCharacter() == '.') {
        text += char(takeCharacter());
        digits += takeDigits(text);
    }
    if (digits == 0) {
        readPosition = start;
        return 0;
    }
    c = peekCharacter();
    if (c == 'e' || c == 'E') {
        std::size_t exponentStart = readPosition;
        std::string exponent(1, char(takeCharacter()));
        c = peekCharacter();
        if (c == '+' || c == '-') exponent += char(takeCharacter());
        if (takeDigits(exponent) > 0)
            text += exponent;
        else
            readPosition = exponentStart;
    }
    double parsed = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(parsed)) return 0;
    value = parsed;
    return 1;
}

int readTwoIntegersOnLine(int& first, int& second) {
    const std::size_t start = readPosition;
    long long values[2];
    for (long long& value : values) {
        // Blanks within the line; the line end stops the look, so no later line is waited for.
        int c;
        while ((c = peekCharacter()) >= 0 && c != '\n' && isBlank(c)) ++readPosition;
        std::string digits;
        // Past nine digits a value is no count this program keeps; the word is not taken.
        if (takeDigits(digits) == 0 || digits.size() > 9 ||
            (peekCharacter() >= 0 && !isBlank(peekCharacter()))) {
            readPosition = start;
            return 0;
        }
        value = std::atoll(digits.c_str());
    }
    first = int(values[0]);
    second = int(values[1]);
    return 1;
}

int inputExhausted() { return exhausted; }

void setInputText(const std::string& text) {
    inputBuffer = text;
    readPosition = 0;
    fromText = 1;
    endOfInput = 1;
    exhausted = 0;
}

void useStandardInput() {
    forgetStandardInput();
    inputBuffer.clear();
    readPosition = 0;
    fromText = 0;
    endOfInput = 0;
    exhausted = 0;
}
