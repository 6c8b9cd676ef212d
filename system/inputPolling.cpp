#include "system/inputPolling.h"

#ifdef __EMSCRIPTEN__
#include "system/browserInput.h"
#elif !defined(_WIN32)
#include <poll.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "system/words.h"

#ifdef _WIN32
#include <condition_variable>
#include <mutex>
#include <thread>
// After the program's own headers, so that the system's macros cannot reach them.
#include <windows.h>
#endif

namespace {

// Bytes pulled from the descriptor (or the text given by setInputText) that no reader has taken
// yet: inputBuffer[readPosition .. inputBuffer.size()).
std::string inputBuffer;
std::size_t readPosition = 0;
int endOfInput = 0;  // the descriptor (or the text) has no more bytes
int fromText = 0;    // the input is a given text, not the descriptor
int exhausted = 0;   // a read has met the end of input

#ifdef _WIN32
// The standard-input handle, taken once and kept (useStandardInput takes it anew, so that a test
// can put a pipe of its own in its place). Reads and polls use the handle itself, not the C
// library's stream: its bytes come as they were written, and a CR LF line end is two blanks.
HANDLE standardInput = nullptr;
int haveStandardInput = 0;

int standardInputIsConsole = 0;  // a console's input, which holds key presses, not bytes

HANDLE inputHandle() {
    if (!haveStandardInput) {
        standardInput = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        standardInputIsConsole = GetConsoleMode(standardInput, &mode) != 0;
        haveStandardInput = 1;
    }
    return standardInput;
}

int inputIsConsole() {
    inputHandle();
    return standardInputIsConsole;
}

// Whether a console holds a whole typed line: among its waiting input events a press of the Enter
// key. A console hands out its bytes only line by line, so reading then cannot block; before the
// Enter key, what is typed is no word yet, just as a pipe shows nothing of a line until its end.
int consoleLineWaiting() {
    DWORD count = 0;
    if (!GetNumberOfConsoleInputEvents(inputHandle(), &count) || count == 0) return 0;
    std::vector<INPUT_RECORD> events(count);
    DWORD peeked = 0;
    if (!PeekConsoleInputA(inputHandle(), events.data(), count, &peeked)) return 0;
    for (DWORD i = 0; i < peeked; ++i) {
        const INPUT_RECORD& event = events[i];
        if (event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown &&
            (event.Event.KeyEvent.wVirtualKeyCode == VK_RETURN ||
             event.Event.KeyEvent.uChar.AsciiChar == '\r'))
            return 1;
    }
    return 0;
}

// A pipe that cannot be asked how many bytes wait in it. Wine hands a Windows program started
// from a Linux one (xboard, a match runner, a script) the Unix pipe it was given: GetFileType
// calls it a pipe, but PeekNamedPipe fails on it. Polling could then only guess, and either
// guess is wrong: "waiting" stops every search at once, and reading to find out blocks the
// search until the next line. So a thread of its own reads such a pipe, blocking, and keeps what
// it read here; the polls look here instead of at the pipe, and the readers take from here.
// Started by the first poll that meets such a pipe, and never otherwise.
struct PipeReader {
    std::mutex mutex;
    std::condition_variable arrived;
    std::string bytes;  // read from the pipe, not yet taken into the input buffer
    int ended = 0;      // the pipe's end (or a failed read) has been met
};
// The reader of standard input's pipe, or nullptr while the pipe is read directly. Never freed:
// the thread blocked in its read keeps using it until the program ends.
PipeReader* pipeReader = nullptr;

void readPipe(PipeReader* reader, HANDLE pipe) {
    char chunk[4096];
    for (;;) {
        DWORD count = 0;
        const int read = ReadFile(pipe, chunk, sizeof chunk, &count, nullptr) && count > 0;
        std::lock_guard<std::mutex> lock(reader->mutex);
        if (read)
            reader->bytes.append(chunk, count);
        else
            reader->ended = 1;
        reader->arrived.notify_one();
        if (!read) return;
    }
}

// After PeekNamedPipe failed on the standard-input handle (its error still the last one): 1 when
// the handle is a pipe that merely cannot be asked, which a reader thread then reads from now on.
// A Windows pipe whose writer has gone fails with a broken pipe, and a file or a device is no
// pipe: those are read directly, as before.
int startPipeReader() {
    if (GetLastError() == ERROR_BROKEN_PIPE || GetFileType(inputHandle()) != FILE_TYPE_PIPE)
        return 0;
    pipeReader = new PipeReader;
    std::thread(readPipe, pipeReader, inputHandle()).detach();
    return 1;
}

// What the reader thread has read, into the input buffer; with wait, blocks until it has read
// something or met the end.
void takeFromPipeReader(int wait) {
    std::unique_lock<std::mutex> lock(pipeReader->mutex);
    if (wait)
        pipeReader->arrived.wait(lock,
                                 [] { return !pipeReader->bytes.empty() || pipeReader->ended; });
    inputBuffer += pipeReader->bytes;
    pipeReader->bytes.clear();
    // What is already in the buffer is still read; the end counts once the readers reach it.
    if (pipeReader->ended) endOfInput = 1;
}
#endif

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
#ifdef _WIN32
    if (pipeReader != nullptr) {
        takeFromPipeReader(1);
        return;
    }
    char chunk[4096];
    // A pipe whose writer has gone, a missing handle or a console's end-of-file all end input.
    DWORD count = 0;
    if (ReadFile(inputHandle(), chunk, sizeof chunk, &count, nullptr) && count > 0)
        inputBuffer.append(chunk, count);
    else
        endOfInput = 1;
#elif defined(__EMSCRIPTEN__)
    char chunk[4096];
    int count = browserInputRead(chunk, int(sizeof chunk));
    if (count > 0)
        inputBuffer.append(chunk, std::size_t(count));
    else
        endOfInput = 1;
#else
    char chunk[4096];
    for (;;) {
        ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            inputBuffer.append(chunk, std::size_t(count));
            return;
        }
        if (count < 0 && errno == EINTR) continue;
        endOfInput = 1;
        return;
    }
#endif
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
#ifdef _WIN32
    // A pipe is asked how many bytes wait, a console whether a typed line waits. A pipe whose
    // writer has gone and a file are read at once, which cannot block; another character device
    // cannot be asked without blocking, so its lines wait until the search ends.
    // A pipe that cannot be asked is read by a thread of its own, whose bytes are taken as they
    // come.
    if (pipeReader != nullptr) {
        takeFromPipeReader(0);
        return;
    }
    DWORD waiting = 0;
    int ready;
    if (inputIsConsole())
        ready = consoleLineWaiting();
    else if (PeekNamedPipe(inputHandle(), nullptr, 0, nullptr, &waiting, nullptr))
        ready = waiting > 0;
    else if (startPipeReader())
        ready = 0;
    else
        ready = GetFileType(inputHandle()) != FILE_TYPE_CHAR;
    if (ready) fillBuffer();
#elif defined(__EMSCRIPTEN__)
    if (browserInputWaiting()) fillBuffer();
#else
    pollfd descriptor = {STDIN_FILENO, POLLIN, 0};
    if (poll(&descriptor, 1, 0) > 0) fillBuffer();
#endif
}

int bufferHoldsWord() {
    for (std::size_t i = readPosition; i < inputBuffer.size(); ++i)
        if (!isBlank(static_cast<unsigned char>(inputBuffer[i]))) return 1;
    return 0;
}

}  // namespace

int wordWaiting() {
    // The line end left behind after the previous word is no reason to stop a search.
    if (bufferHoldsWord()) return 1;
    // The end of input is waiting too: the loop must get to read it and stop.
    if (endOfInput) return 1;
    if (fromText) return 0;
#ifdef _WIN32
    // A console is asked for a typed line. Of anything else only the number of bytes waiting is
    // asked; the query fails for what is not a pipe (a file, no handle) and for a pipe whose
    // writer has gone: either way the loop must get to read. It fails too for a pipe that cannot
    // be asked, which a reader thread then reads: its bytes are looked at instead.
    if (pipeReader != nullptr) {
        takeFromPipeReader(0);
        return bufferHoldsWord() || endOfInput;
    }
    if (inputIsConsole()) {
        if (!consoleLineWaiting()) return 0;
    } else {
        DWORD waiting = 0;
        if (!PeekNamedPipe(inputHandle(), nullptr, 0, nullptr, &waiting, nullptr)) {
            if (!startPipeReader()) return 1;
            takeFromPipeReader(0);
            return bufferHoldsWord() || endOfInput;
        }
        if (waiting == 0) return 0;
    }
#elif defined(__EMSCRIPTEN__)
    if (!browserInputWaiting()) return 0;
#else
    pollfd descriptor = {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&descriptor, 1, 0);
    if (ready < 0) return errno == EINTR ? 0 : 1;
    if (ready == 0) return 0;
    if (descriptor.revents & (POLLERR | POLLNVAL)) return 1;
#endif
    // Readable: take what is there into the buffer (this read cannot block) and look for a word,
    // so that a lone line end does not end a ponder search.
    fillBuffer();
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
#ifdef _WIN32
    haveStandardInput = 0;
    // A reader thread stays with the handle it reads; the new handle is asked afresh.
    pipeReader = nullptr;
#endif
    inputBuffer.clear();
    readPosition = 0;
    fromText = 0;
    endOfInput = 0;
    exhausted = 0;
}
