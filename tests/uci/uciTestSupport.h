// The real program as a UCI GUI runs it: a copy in a scratch directory of its own, spoken to
// line by line through pipes, its answers read with time limits.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class UciProcess {
public:
    using Clock = std::chrono::steady_clock;

    // Starts a copy of the program with the arguments; withBook puts the default opening book
    // next to it. There is no settings file, so the first line is start-up's notice of that.
    explicit UciProcess(const std::vector<std::string>& arguments = {"uci"}, bool withBook = false);
    ~UciProcess();
    UciProcess(const UciProcess&) = delete;
    UciProcess& operator=(const UciProcess&) = delete;

    bool started() const { return pid > 0; }
    void send(const std::string& line);
    // Writes raw bytes, line ends and all.
    void sendRaw(const std::string& bytes);
    void closeInput();
    // The next line, or false when none arrives within the time (or the program has ended).
    bool readLine(std::string& line, double seconds);
    // Reads up to the first line that begins with prefix, which goes to found; every line read on
    // the way, that one included, is appended to seen when given. False on a time-out.
    bool waitFor(const std::string& prefix, double seconds, std::string* found = nullptr,
                 std::vector<std::string>* seen = nullptr);
    // Everything the program prints from here until it closes its output (or the time is up).
    std::string readRest(double seconds);
    // Waits for the program to end: its exit code, or -1 when it is still running after the time
    // (it is then killed) or ended by a signal.
    int waitExit(double seconds);

    std::filesystem::path directory;

private:
    int pid = -1;
    int input = -1;
    int output = -1;
    bool exited = false;
    std::string buffer;
};

// A whole session as a GUI holds it: each line sent in turn, and after a "go" (neither infinite
// nor ponder) its "bestmove" awaited; then "isready" and "quit". Returns every line the program
// printed, without the settings-file notice; exitCode receives the exit code.
std::vector<std::string> runUciSession(const std::vector<std::string>& lines,
                                       int* exitCode = nullptr, bool withBook = false,
                                       const std::vector<std::string>& arguments = {"uci"});

// The whole output of a session whose input is given at once and then closed.
std::string runWholeInput(const std::vector<std::string>& arguments, const std::string& input,
                          int* exitCode);

// The lines that are not thinking output ("info depth ...").
std::vector<std::string> withoutThinking(const std::vector<std::string>& lines);

// The last line beginning with prefix, or "".
std::string lastLineWith(const std::vector<std::string>& lines, const std::string& prefix);

// The word after key in the line ("nodes" -> "1234"), or "".
std::string fieldAfter(const std::string& line, const std::string& key);

// The moves of "bestmove M [ponder P]": M, and P in ponder when there is one.
std::string bestMoveOf(const std::string& line, std::string* ponder = nullptr);

// e2e4, e7e8q: a move in coordinate notation.
bool isMoveText(const std::string& text);

// A line against a pattern: literal text in which "{MOVE}" stands for a move in coordinate
// notation, "{PONDER}" for nothing or " ponder " and a move, and a final "*" for any rest.
// Alternatives are separated by '|'. (The sanitizer build cannot compile std::regex.)
bool matchesPattern(const std::string& line, const std::string& pattern);

// A thinking line with every field a GUI reads: "info depth D seldepth S multipv K score cp|mate X
// [lowerbound|upperbound] nodes N nps N hashfull H time MS pv <moves>".
bool isThinkingLine(const std::string& line);
