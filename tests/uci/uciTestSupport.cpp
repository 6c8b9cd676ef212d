#include "tests/uci/uciTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

UciProcess::UciProcess(const std::vector<std::string>& arguments, bool withBook) {
    char pattern[] = "/tmp/falconteUciXXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) return;
    directory = made;
    const fs::path binary = FALCONTE_BINARY;
    fs::copy_file(binary, directory / "falconte");
    if (withBook) fs::copy_file(binary.parent_path() / "Start.obk", directory / "Start.obk");

    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    const std::string program = (directory / "falconte").string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
        dup2(toChild[0], 0);
        dup2(fromChild[1], 1);
        close(toChild[1]);
        close(fromChild[0]);
        if (chdir(directory.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input = toChild[1];
    output = fromChild[0];
    // A program that has ended must not end the test with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
}

UciProcess::~UciProcess() {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    if (!directory.empty()) fs::remove_all(directory, ignored);
}

void UciProcess::send(const std::string& line) { sendRaw(line + "\n"); }

void UciProcess::sendRaw(const std::string& bytes) {
    std::size_t written = 0;
    while (input >= 0 && written < bytes.size()) {
        ssize_t count = write(input, bytes.data() + written, bytes.size() - written);
        if (count <= 0) return;
        written += std::size_t(count);
    }
}

void UciProcess::closeInput() {
    if (input >= 0) close(input);
    input = -1;
}

bool UciProcess::readLine(std::string& line, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        std::size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd waiting{output, POLLIN, 0};
        if (poll(&waiting, 1, int(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t got = read(output, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffer.append(chunk, std::size_t(got));
    }
}

bool UciProcess::waitFor(const std::string& prefix, double seconds, std::string* found,
                         std::vector<std::string>* seen) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    std::string line;
    for (;;) {
        double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0 || !readLine(line, left)) return false;
        if (seen != nullptr) seen->push_back(line);
        if (line.rfind(prefix, 0) == 0) {
            if (found != nullptr) *found = line;
            return true;
        }
    }
}

std::string UciProcess::readRest(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd waiting{output, POLLIN, 0};
        if (poll(&waiting, 1, int(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t got = read(output, chunk, sizeof chunk);
        if (got <= 0) break;
        buffer.append(chunk, std::size_t(got));
    }
    std::string rest;
    rest.swap(buffer);
    return rest;
}

int UciProcess::waitExit(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0 && !exited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (Clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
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
        bool waits = first == "go";
        while (words >> word) waits = waits && word != "infinite" && word != "ponder";
        if (waits && !program.waitFor("bestmove", 120, nullptr, &seen)) break;
    }
    program.send("isready");
    program.waitFor("readyok", 60, nullptr, &seen);
    program.send("quit");
    const int code = program.waitExit(30);
    if (exitCode != nullptr) *exitCode = code;
    std::vector<std::string> lines2;
    for (std::string& line : seen) {
        if (line == SETTINGS_NOTICE || line.empty()) continue;
        lines2.push_back(line);
    }
    // The readyok of the closing "isready" is the session's and not the test's.
    if (!lines2.empty() && lines2.back() == "readyok") lines2.pop_back();
    return lines2;
}

std::string runWholeInput(const std::vector<std::string>& arguments, const std::string& input,
                          int* exitCode) {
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
    while (words >> word)
        if (word == key && words >> word) return word;
    return "";
}

std::string bestMoveOf(const std::string& line, std::string* ponder) {
    if (ponder != nullptr) *ponder = fieldAfter(line, "ponder");
    return fieldAfter(line, "bestmove");
}
