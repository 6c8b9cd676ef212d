// A program run the way WinBoard and Arena run an engine on Windows: started with CreateProcess,
// its standard input and output the ends of anonymous pipes made with CreatePipe (standard error
// joins the output). A console pipe of Wine's is no Windows pipe, so these tests make their own.
#pragma once

#include <windows.h>

#include <string>

class PipedProgram {
public:
    // commandLine as CreateProcess takes it (the program first, quoted when it holds blanks);
    // directory: its working directory; searchPath: its PATH, when not empty; inputFile: when not
    // empty, standard input is that file instead of a pipe; "CONIN$" is the test program's
    // console (consoleKeys.h), which the program then shares as one started from cmd does.
    PipedProgram(const std::string& commandLine, const std::string& directory,
                 const std::string& searchPath = "", const std::string& inputFile = "");
    // Ends the program if it still runs.
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // Whether CreateProcess succeeded; error() tells why not.
    bool started() const { return process != nullptr; }
    const std::string& error() const { return failure; }

    // Writes the whole text to the program's standard input; false when the pipe refuses it.
    bool send(const std::string& text);
    void closeInput();

    // The next whole line the program writes (without its line end), waiting at most timeoutMs;
    // false when none came in time or the program ended without one.
    bool readLine(std::string& line, int timeoutMs);

    // Waits for the program to end for at most timeoutMs, reading all it writes; its exit code,
    // or -1 when it had to be ended.
    int finish(int timeoutMs);

    // Everything the program has written so far, as it wrote it.
    const std::string& output() const { return written; }

private:
    // Takes what is waiting in the output pipe without blocking; false when the pipe is closed
    // and empty (the program has ended).
    bool takeOutput();

    PROCESS_INFORMATION info = {};
    HANDLE process = nullptr;
    HANDLE toProgram = nullptr;
    HANDLE fromProgram = nullptr;
    std::string written;
    std::size_t lineStart = 0;  // where the next line read by readLine begins
    std::string failure;
};

// Milliseconds of a monotonic clock, for deadlines.
unsigned long long millisecondsNow();
