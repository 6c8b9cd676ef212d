// A program run the way an interface runs an engine on a POSIX system: forked and executed with
// its standard input and output on pipes, spoken to line by line, its answers read with time
// limits. (The Windows test program starts falconte.exe with CreateProcess instead:
// tests/windows/pipedProgram.h.)
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// How the program is started. Every field has a default, so that a launch names only those it
// needs ({.executable = ..., .directory = ...}).
struct ProgramLaunch {
    std::string executable = {};              // the file run
    std::vector<std::string> arguments = {};  // those after the program's own name
    // The program's own name (argv[0]) as the interface gives it: a path relative to directory, or
    // a bare name as a shell passes one found through PATH. The executable when empty.
    std::string name = {};
    std::string directory = {};  // the working directory; the test's own when empty
    // When not empty, standard input is this file instead of a pipe, as a shell's "< file" gives.
    std::string inputFile = {};
    bool joinStandardError = false;  // standard error into the output pipe, as "2>&1" does
};

class PipedProgram {
public:
    using Clock = std::chrono::steady_clock;

    explicit PipedProgram(const ProgramLaunch& launch);
    // Ends the program if it still runs.
    ~PipedProgram();
    PipedProgram(const PipedProgram&) = delete;
    PipedProgram& operator=(const PipedProgram&) = delete;

    bool started() const { return pid > 0; }
    // Writes the line and its line end; false when the pipe refuses it (the program has ended).
    bool send(const std::string& line);
    // Writes the bytes as they are, line ends and all.
    bool sendRaw(const std::string& bytes);
    // The end of input, as when the interface closes its side.
    void closeInput();
    // Sends the program a signal, as xboard sends SIGINT.
    void sendSignal(int number);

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
    // Waits for the program to end: its exit code; 128 and the signal's number when a signal
    // ended it, as a shell reports it; -1 when it still runs after the time (it is then killed).
    int waitExit(double seconds);

private:
    // Appends what the program prints within the time to buffer; false when nothing came (the
    // time is up or the output is closed).
    bool takeOutput(Clock::time_point deadline);

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    bool exited = false;
    int exitStatus = -1;
    std::string buffer;
};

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
