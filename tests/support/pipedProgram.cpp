#include "tests/support/pipedProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace fs = std::filesystem;

PipedProgram::PipedProgram(const ProgramLaunch& launch) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    // Everything the child needs is made before the fork: it only redirects and executes.
    const std::string name = launch.name.empty() ? launch.executable : launch.name;
    std::vector<char*> argv{const_cast<char*>(name.c_str())};
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int inputFile = launch.inputFile.empty() ? -1 : open(launch.inputFile.c_str(), O_RDONLY);
    if (!launch.inputFile.empty() && inputFile < 0) return;

    pid = fork();
    if (pid == 0) {
        dup2(inputFile >= 0 ? inputFile : toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (launch.joinStandardError) dup2(fromChild[1], STDERR_FILENO);
        if (inputFile >= 0) close(inputFile);
        close(toChild[0]);
        close(toChild[1]);
        close(fromChild[0]);
        close(fromChild[1]);
        if (!launch.directory.empty() && chdir(launch.directory.c_str()) != 0) _exit(126);
        execv(launch.executable.c_str(), argv.data());
        _exit(127);
    }
    if (inputFile >= 0) close(inputFile);
    close(toChild[0]);
    close(fromChild[1]);
    output = fromChild[0];
    if (pid < 0 || inputFile >= 0)
        close(toChild[1]);
    else
        input = toChild[1];
    // A program that has ended fails its test through its output, not the tests by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

PipedProgram::~PipedProgram() {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool PipedProgram::send(const std::string& line) { return sendRaw(line + "\n"); }

bool PipedProgram::sendRaw(const std::string& bytes) {
    std::size_t written = 0;
    while (input >= 0 && written < bytes.size()) {
        ssize_t count = write(input, bytes.data() + written, bytes.size() - written);
        if (count <= 0) return false;
        written += std::size_t(count);
    }
    return written == bytes.size();
}

void PipedProgram::closeInput() {
    if (input >= 0) close(input);
    input = -1;
}

void PipedProgram::sendSignal(int number) {
    if (pid > 0 && !exited) kill(pid, number);
}

bool PipedProgram::takeOutput(Clock::time_point deadline) {
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || output < 0) return false;
        pollfd waiting{output, POLLIN, 0};
        if (poll(&waiting, 1, int(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t got = read(output, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffer.append(chunk, std::size_t(got));
        return true;
    }
}

bool PipedProgram::readLine(std::string& line, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    for (;;) {
        std::size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        if (!takeOutput(deadline)) return false;
    }
}

bool PipedProgram::waitFor(const std::string& prefix, double seconds, std::string* found,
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

std::string PipedProgram::readRest(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    while (takeOutput(deadline)) {
    }
    std::string rest;
    rest.swap(buffer);
    return rest;
}

int PipedProgram::waitExit(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0 && !exited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            exited = true;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exitStatus;
}

ProgramCopy::ProgramCopy(const fs::path& program, const std::vector<fs::path>& besideIt)
    : name(program.filename()) {
    char pattern[] = "/tmp/falconteProgramXXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) return;
    directory = made;
    fs::create_directory(bin());
    fs::create_directory(work());
    fs::copy_file(program, this->program());
    for (const fs::path& file : besideIt) fs::copy_file(file, bin() / file.filename());
}

ProgramCopy::~ProgramCopy() {
    std::error_code ignored;
    if (!directory.empty()) fs::remove_all(directory, ignored);
}
