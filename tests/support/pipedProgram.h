// A program run the way an interface runs an engine: its standard input and output on pipes,
// spoken to line by line, its answers read with time limits. One interface on both systems, two
// ways to start the program behind it: on POSIX systems forked and executed
// (pipedProgramPosix.cpp), on Windows started with CreateProcess on anonymous pipes made with
// CreatePipe, as WinBoard and Arena start an engine (pipedProgramWindows.cpp; a console pipe of
// Wine's is no Windows pipe, so the tests make their own).
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// How the program is started. Every field has a default, so that a launch names only those it
// needs ({.executable = ..., .directory = ...}).
struct ProgramLaunch {
    std::string executable = {};              // the file run
    std::vector<std::string> arguments = {};  // those after the program's own name
    // The program's own name as the interface gives it. On POSIX systems its argv[0]: a path
    // relative to directory, or a bare name as a shell passes one found through PATH; executable
    // is still the file run. On Windows the first word of its command line, written as it is
    // (quotes and all), from which CreateProcess finds the program as it finds a command typed in
    // WinBoard: a relative path, or a bare name looked for in the current folder, then the PATH.
    // When empty, the executable (on Windows in double quotes, as a path that may hold blanks).
    std::string name = {};
    std::string directory = {};  // the working directory; the test's own when empty
    // When not empty, standard input is this file instead of a pipe, as a shell's "< file" gives.
    // On Windows "CONIN$" is the test program's console (consoleKeys.h), which the program then
    // shares as one started from cmd does.
    std::string inputFile = {};
    // Standard error into the output pipe, as "2>&1" does and as WinBoard has it; else the
    // program writes to the test program's standard error.
    bool joinStandardError = false;
    std::string searchPath = {};  // when not empty, the PATH the program is started with
};

class PipedProgram {
public:
    using Clock = std::chrono::steady_clock;

    explicit PipedProgram(const ProgramLaunch& launch);
    // Ends the program if it still runs.
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    // Whether the program could be started; error() tells why not.
    bool started() const;
    const std::string& error() const { return failure; }

    // Writes the line and its line end; false when the pipe refuses it (the program has ended).
    bool send(const std::string& line);
    // Writes the bytes as they are, line ends and all.
    bool sendRaw(const std::string& bytes);
    // The end of input, as when the interface closes its side.
    void closeInput();
#ifndef _WIN32
    // Sends the program a signal, as xboard sends SIGINT.
    void sendSignal(int number);
#endif

    // The next line without its line end, or false when none arrives within the time (or the
    // program has ended).
    bool readLine(std::string& line, double seconds);
    // Reads up to the first line that begins with prefix, which goes to found; every line read on
    // the way, that one included, is appended to seen when given. False on a time-out.
    bool waitFor(const std::string& prefix, double seconds, std::string* found = nullptr,
                 std::vector<std::string>* seen = nullptr);
    // Everything the program prints from here until it closes its output (or the time is up), as
    // it printed it.
    std::string readRest(double seconds);
    // Waits for the program to end, keeping what it prints meanwhile for the reads: its exit
    // code; on POSIX systems 128 and the signal's number when a signal ended it, as a shell
    // reports it; -1 when it still runs after the time (it is then killed).
    int waitExit(double seconds);

    // Everything the program has printed so far, as it printed it, lines already read included.
    const std::string& output() const { return transcript; }

private:
    // Appends what the program prints within the time to the transcript; false when nothing came
    // (the time is up or the output is closed).
    bool takeOutput(Clock::time_point deadline);
    // After the program's end: what it printed last, which may still wait in the pipe.
    void takeLastOutput();

    std::string failure;
    std::string transcript;
    std::size_t unread = 0;  // where the part of the transcript not yet read begins
    bool exited = false;
    int exitStatus = -1;
#ifdef _WIN32
    void* process = nullptr;  // HANDLEs, kept out of this header with <windows.h>
    void* toProgram = nullptr;
    void* fromProgram = nullptr;
#else
    pid_t pid = -1;
    int toProgram = -1;
    int fromProgram = -1;
#endif
};

// The whole output of a program given its whole input at once, the input then closed, read
// until it closes its output or the time is up; exitCode receives its exit code (waitExit). The
// input is written before any output is read, so it must fit the pipe (64 kB on Linux) unless
// the program reads it all before it prints much.
std::string runToEnd(const ProgramLaunch& launch, const std::string& input, double seconds,
                     int* exitCode = nullptr);

#ifndef _WIN32
// A scratch directory holding a copy of a program in bin/, with an empty work/ beside it to start
// it from; removed with the object.
class ProgramCopy {
public:
    // Copies the program and the files given, which go beside it in bin/.
    explicit ProgramCopy(const std::filesystem::path& program,
                         const std::vector<std::filesystem::path>& besideIt = {});
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    std::filesystem::path bin() const { return directory / "bin"; }
    std::filesystem::path work() const { return directory / "work"; }
    std::filesystem::path program() const { return bin() / name; }

    std::filesystem::path directory;  // empty when none could be made (the test has failed)

private:
    std::filesystem::path name;
};
#endif
