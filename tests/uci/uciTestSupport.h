// The real program as a UCI GUI runs it: a copy in a scratch directory of its own, spoken to
// line by line through pipes, its answers read with time limits.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/pipedProgram.h"

// A copy of the program in a scratch directory of its own, started from there with the
// arguments; withBook puts the default opening book next to it. There is no settings file, so the
// first line is start-up's notice of that.
class UciProcess : private ProgramCopy, public PipedProgram {
public:
    explicit UciProcess(const std::vector<std::string>& arguments = {"uci"}, bool withBook = false);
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
