// Standard input on Windows: the standard-input handle, a pipe, a console or a file, and for a
// pipe that cannot be asked a thread that reads it.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "system/inputSource.h"
// After the program's own headers, so that the system's macros cannot reach them.
#include <windows.h>

namespace {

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
    appendInput(pipeReader->bytes.data(), pipeReader->bytes.size());
    pipeReader->bytes.clear();
    // What is already in the buffer is still read; the end counts once the readers reach it.
    if (pipeReader->ended) endInput();
}

}  // namespace

void readStandardInput() {
    if (pipeReader != nullptr) {
        takeFromPipeReader(1);
        return;
    }
    char chunk[4096];
    // A pipe whose writer has gone, a missing handle or a console's end-of-file all end input.
    DWORD count = 0;
    if (ReadFile(inputHandle(), chunk, sizeof chunk, &count, nullptr) && count > 0)
        appendInput(chunk, count);
    else
        endInput();
}

InputWaiting pollStandardInputForWord() {
    // A console is asked for a typed line. Of anything else only the number of bytes waiting is
    // asked; the query fails for what is not a pipe (a file, no handle) and for a pipe whose
    // writer has gone: either way the loop must get to read. It fails too for a pipe that cannot
    // be asked, which a reader thread then reads: its bytes are looked at instead.
    if (pipeReader != nullptr) {
        takeFromPipeReader(0);
        return InputWaiting::TAKEN;
    }
    if (inputIsConsole())
        return consoleLineWaiting() ? InputWaiting::READABLE : InputWaiting::NOTHING;
    DWORD waiting = 0;
    if (!PeekNamedPipe(inputHandle(), nullptr, 0, nullptr, &waiting, nullptr)) {
        if (!startPipeReader()) return InputWaiting::READ_NOW;
        takeFromPipeReader(0);
        return InputWaiting::TAKEN;
    }
    return waiting > 0 ? InputWaiting::READABLE : InputWaiting::NOTHING;
}

InputWaiting pollStandardInputForLine() {
    // A pipe is asked how many bytes wait, a console whether a typed line waits. A pipe whose
    // writer has gone and a file are read at once, which cannot block; another character device
    // cannot be asked without blocking, so its lines wait until the search ends.
    // A pipe that cannot be asked is read by a thread of its own, whose bytes are taken as they
    // come.
    if (pipeReader != nullptr) {
        takeFromPipeReader(0);
        return InputWaiting::TAKEN;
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
    return ready ? InputWaiting::READABLE : InputWaiting::NOTHING;
}

void forgetStandardInput() {
    haveStandardInput = 0;
    // A reader thread stays with the handle it reads; the new handle is asked afresh.
    pipeReader = nullptr;
}
