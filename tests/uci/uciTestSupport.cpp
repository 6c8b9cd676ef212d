/*
 * Runs the chess engine as a child process speaking UCI over pipes, and checks the text it prints.
 * A session function feeds commands through a UciProcess and hands back the collected lines, or
 * raw input goes in at once and the whole output comes back. The remaining functions keep no state
 * and work on those lines: they filter them, pull out words, or test them against a move shape, a
 * small pattern language or the fixed layout of a search report.
 */
#include "tests/uci/uciTestSupport.h"

#include <sstream>

#include "tests/support/programTexts.h"

namespace {

std::vector<std::filesystem::path> defaultBook(bool withBook) {
    if (!withBook) return {};
    return {std::filesystem::path(FALCONTE_BINARY).parent_path() / "Start.obk"};
}

}  // namespace

// ProgramCopy has to be constructed before PipedProgram, because program() and bin() supply the
// path and working directory for the launch.
UciProcess::UciProcess(const std::vector<std::string>& arguments, bool withBook)
    : ProgramCopy(FALCONTE_BINARY, defaultBook(withBook)),
      PipedProgram(
          {.executable = program().string(), .arguments = arguments, .directory = bin().string()}) {
}

std::vector<std::string> runUciSession(const std::vector<std::string>& lines, int* exitCode,
                                       bool withBook, const std::vector<std::string>& arguments) {
    UciProcess program(arguments, withBook);
    std::vector<std::string> seen;
    for (const std::string& line : lines) {
        program.send(line);
        std::istringstream words(line);
        std::string first, word;
        words >> first;
        // "go depth 5" is waited for. "go infinite" and "go ponder" are not, since UCI holds back
        // their bestmove until a later stop or ponderhit, which must still be sent.
        bool waits = first == "go";
        while (words >> word) waits = waits && word != "infinite" && word != "ponder";
        // A missing bestmove drops the remaining commands, but the closing exchange below still
        // runs and the lines gathered so far are returned.
        if (waits && !program.waitFor("bestmove", 120, nullptr, &seen)) break;
    }
    program.send("isready");
    program.waitFor("readyok", 60, nullptr, &seen);
    program.send("quit");
    const int code = program.waitExit(30);
    if (exitCode != nullptr) *exitCode = code;
    std::vector<std::string> lines2;
    for (std::string& line : seen) {
        if (line == NO_CONFIG || line.empty()) continue;
        lines2.push_back(line);
    }
    // The readyok of the closing "isready" is the session's and not the test's.
    if (!lines2.empty() && lines2.back() == "readyok") lines2.pop_back();
    return lines2;
}

std::string runWholeInput(const std::vector<std::string>& arguments, const std::string& input,
                          int* exitCode) {
    // Closing the input lets the program meet end of file without a quit. Unlike in runUciSession,
    // exitCode must not be null.
    UciProcess program(arguments);
    program.sendRaw(input);
    program.closeInput();
    std::string output = program.readRest(60);
    *exitCode = program.waitExit(30);
    return output;
}

std::vector<std::string> withoutThinking(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        if (line.rfind("info depth ", 0) != 0) kept.push_back(line);
    return kept;
}

std::string lastLineWith(const std::vector<std::string>& lines, const std::string& prefix) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (line->rfind(prefix, 0) == 0) return *line;
    return "";
}

std::string fieldAfter(const std::string& line, const std::string& key) {
    std::istringstream words(line);
    std::string word;
    // Whole words are compared, and a key that ends the line yields "". From "bestmove e2e4 ponder
    // e7e5", the key "ponder" gives "e7e5".
    while (words >> word)
        if (word == key && words >> word) return word;
    return "";
}

std::string bestMoveOf(const std::string& line, std::string* ponder) {
    if (ponder != nullptr) *ponder = fieldAfter(line, "ponder");
    return fieldAfter(line, "bestmove");
}

// Checks form only, not legality: "a1a1" passes. The length test comes first so that the indexing
// below stays in range.
bool isMoveText(const std::string& text) {
    if (text.size() != 4 && text.size() != 5) return false;
    for (int i : {0, 2})
        if (text[i] < 'a' || text[i] > 'h' || text[i + 1] < '1' || text[i + 1] > '8') return false;
    return text.size() == 4 || std::string("nbrq").find(text[4]) != std::string::npos;
}

namespace {

// The length of the move at the start of text, 0 when there is none.
std::size_t moveLength(const std::string& text, std::size_t at) {
    // The following space or end of text decides the length: "e7e8q" counts as 5, never as 4, and
    // "e2e4x" gives 0.
    for (std::size_t length : {5u, 4u})
        if (at + length <= text.size() && isMoveText(text.substr(at, length)) &&
            (at + length == text.size() || text[at + length] == ' '))
            return length;
    return 0;
}

// Walks t through the line and p through the pattern. t never passes line.size(), which compare()
// needs in order not to throw.
bool matchesOne(const std::string& line, const std::string& pattern) {
    std::size_t t = 0;
    std::size_t p = 0;
    while (p < pattern.size()) {
        if (pattern.compare(p, 6, "{MOVE}") == 0) {
            std::size_t length = moveLength(line, t);
            if (length == 0) return false;
            t += length;
            p += 6;
        } else if (pattern.compare(p, 8, "{PONDER}") == 0) {
            // The ponder part is optional. With "bestmove {MOVE}{PONDER}", t is 13 after "bestmove
            // e2e4"; the line may end there, or " ponder e7e5" takes t to 25.
            if (line.compare(t, 8, " ponder ") == 0) {
                std::size_t length = moveLength(line, t + 8);
                if (length == 0) return false;
                t += 8 + length;
            }
            // A star is a wildcard only as the last character; elsewhere it matches itself.
            p += 8;
        } else if (pattern[p] == '*' && p + 1 == pattern.size()) {
            return true;
        } else {
            if (t >= line.size() || line[t] != pattern[p]) return false;
            ++t;
            ++p;
        }
    }
    return t == line.size();
}

bool isNumber(const std::string& word, bool mayBeNegative) {
    std::size_t start = mayBeNegative && !word.empty() && word[0] == '-' ? 1 : 0;
    // Rejects an empty word and a lone "-".
    if (word.size() <= start) return false;
    for (std::size_t i = start; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9') return false;
    return true;
}

}  // namespace

bool matchesPattern(const std::string& line, const std::string& pattern) {
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = pattern.find('|', start);
        // For the last alternative bar is npos, and substr cuts the oversized length at the
        // pattern's end.
        if (matchesOne(line, pattern.substr(start, bar - start))) return true;
        if (bar == std::string::npos) return false;
        start = bar + 1;
    }
}

bool isThinkingLine(const std::string& line) {
    std::istringstream input(line);
    std::vector<std::string> words;
    std::string word;
    while (input >> word) words.push_back(word);
    std::size_t i = 0;
    // Both helpers step past the word even on a mismatch, which does no harm because every failure
    // ends the check.
    auto next = [&](const std::string& expected) {
        return i < words.size() && words[i++] == expected;
    };
    auto number = [&](bool negative) { return i < words.size() && isNumber(words[i++], negative); };
    if (!next("info") || !next("depth") || !number(false) || !next("seldepth") || !number(false) ||
        !next("multipv") || !number(false) || !next("score"))
        return false;
    if (i >= words.size() || (words[i] != "cp" && words[i] != "mate")) return false;
    ++i;
    if (!number(true)) return false;
    if (i < words.size() && (words[i] == "lowerbound" || words[i] == "upperbound")) ++i;
    // The final test demands at least one move after "pv".
    if (!next("nodes") || !number(false) || !next("nps") || !number(false) || !next("hashfull") ||
        !number(false) || !next("time") || !number(false) || !next("pv") || i == words.size())
        return false;
    for (; i < words.size(); ++i)
        if (!isMoveText(words[i])) return false;
    return true;
}
