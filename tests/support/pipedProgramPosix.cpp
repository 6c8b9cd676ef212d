// The program forked and executed with its standard input and output on pipes.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tests/support/pipedProgram.h"

namespace fs = std::filesystem;

namespace {

// The number is passed in because errno may have changed by then, or come from the child.
std::string systemError(const std::string& what, int number) {
    return what + ": " + std::strerror(number);
}

}  // namespace

PipedProgram::PipedProgram(const ProgramLaunch& launch) {
    // Everything the child needs is made before the fork: it only redirects and executes.
    const std::string name = launch.name.empty() ? launch.executable : launch.name;
    // The array borrows its pointers from name and launch, which outlive the fork; execve does not
    // write through them.
    std::vector<char*> argv{const_cast<char*>(name.c_str())};
    for (const std::string& argument : launch.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string path = "PATH=" + launch.searchPath;
    std::vector<char*> environment;
    // The "=" is part of the comparison, so that only PATH itself is left out and a variable such
    // as PATHEXT stays.
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (launch.searchPath.empty() || std::strncmp(*variable, "PATH=", 5) != 0)
            environment.push_back(*variable);
    if (!launch.searchPath.empty()) environment.push_back(const_cast<char*>(path.c_str()));
    environment.push_back(nullptr);

    // Opened before the child changes directory: a relative path counts from the test's own
    // directory, not from launch.directory.
    const int inputFile = launch.inputFile.empty() ? -1 : open(launch.inputFile.c_str(), O_RDONLY);
    if (!launch.inputFile.empty() && inputFile < 0) {
        failure = systemError("open " + launch.inputFile, errno);
        return;
    }
    // The third pipe closes at a successful exec; through it a child that could not start the
    // program tells why.
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1}, execFailure[2] = {-1, -1};
    // The calls run in order and stop at the first failure; ends still at -1 were not opened and
    // are skipped in the clean-up.
    if (pipe(toChild) != 0 || pipe(fromChild) != 0 || pipe2(execFailure, O_CLOEXEC) != 0) {
        failure = systemError("pipe", errno);
        for (int end : {toChild[0], toChild[1], fromChild[0], fromChild[1], inputFile})
            if (end >= 0) close(end);
        return;
    }

    pid = fork();
    if (pid == 0) {
        dup2(inputFile >= 0 ? inputFile : toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (launch.joinStandardError) dup2(fromChild[1], STDERR_FILENO);
        // The child must not keep toChild[1]: holding a write end of its own input, it would never
        // see that input end.
        for (int end : {toChild[0], toChild[1], fromChild[0], fromChild[1], inputFile})
            if (end >= 0) close(end);
        close(execFailure[0]);
        int step = 0;  // 0: the directory, 1: the program
        if (launch.directory.empty() || chdir(launch.directory.c_str()) == 0) {
            step = 1;
            // Runs after chdir, so a relative executable is looked up from launch.directory.
            // execve returns only when it fails.
            execve(launch.executable.c_str(), argv.data(), environment.data());
        }
        const int why[2] = {step, errno};
        ssize_t ignored = write(execFailure[1], why, sizeof why);
        (void)ignored;
        // Unlike exit, _exit does not flush the output buffers copied from the test program, whose
        // text would then appear twice.
        _exit(127);
    }
    // Saved first, since the closes below may overwrite errno.
    const int forkError = errno;
    // While the parent held execFailure[1], the read below would not end after a successful exec;
    // while it held fromChild[1], the program's output would never seem closed.
    for (int end : {toChild[0], fromChild[1], inputFile, execFailure[1]})
        if (end >= 0) close(end);
    fromProgram = fromChild[0];
    // With an input file toProgram stays -1, so sendRaw refuses any bytes that are not empty.
    if (pid < 0 || inputFile >= 0)
        close(toChild[1]);
    else
        toProgram = toChild[1];
    if (pid < 0) {
        failure = systemError("fork", forkError);
        close(execFailure[0]);
        close(fromProgram);
        fromProgram = -1;
        return;
    }
    int why[2] = {0, 0};
    ssize_t got;
    // Blocks until the exec closes the child's end, which gives 0 bytes, or until the child has
    // written its step and errno.
    do got = read(execFailure[0], why, sizeof why);
    while (got < 0 && errno == EINTR);
    close(execFailure[0]);
    if (got == ssize_t(sizeof why)) {
        failure = why[0] == 0 ? systemError("chdir " + launch.directory, why[1])
                              : systemError("execve " + launch.executable, why[1]);
        // The child has failed and is about to exit: it is reaped here, and pid at -1 makes
        // started() false and waitExit return -1 at once.
        waitpid(pid, nullptr, 0);
        pid = -1;
        closeInput();
        close(fromProgram);
        fromProgram = -1;
        return;
    }
    // A program that has ended fails its test through its output, not the tests by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

PipedProgram::~PipedProgram() {
    closeInput();
    if (fromProgram >= 0) close(fromProgram);
    // Once reaped, the process number may belong to another process, so it is signalled only while
    // exited is false.
    if (pid > 0 && !exited) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool PipedProgram::started() const { return pid > 0; }

bool PipedProgram::sendRaw(const std::string& bytes) {
    std::size_t written = 0;
    while (toProgram >= 0 && written < bytes.size()) {
        // A write may take only part of the bytes; the loop goes on from where it stopped.
        ssize_t count = write(toProgram, bytes.data() + written, bytes.size() - written);
        if (count <= 0) return false;
        written += std::size_t(count);
    }
    return written == bytes.size();
}

void PipedProgram::closeInput() {
    if (toProgram >= 0) close(toProgram);
    // Marks the end as closed, so that a second call, such as the destructor's, does nothing.
    toProgram = -1;
}

void PipedProgram::sendSignal(int number) {
    if (pid > 0 && !exited) kill(pid, number);
}

bool PipedProgram::takeOutput(Clock::time_point deadline) {
    for (;;) {
        // Rounded down to whole milliseconds: with less than one left, the time counts as up.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || fromProgram < 0) return false;
        pollfd waiting{fromProgram, POLLIN, 0};
        // A time-out and an interrupted poll both go back to the deadline check, which alone
        // decides when to give up.
        if (poll(&waiting, 1, int(left.count())) <= 0) continue;
        char chunk[4096];
        ssize_t got = read(fromProgram, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The end of the output: nothing more will come.
            close(fromProgram);
            fromProgram = -1;
            return false;
        }
        transcript.append(chunk, std::size_t(got));
        return true;
    }
}

void PipedProgram::takeLastOutput() {
    // Bounded: a program it started may still hold the pipe open.
    const auto deadline = Clock::now() + std::chrono::seconds(1);
    while (takeOutput(deadline)) {
    }
}

int PipedProgram::waitExit(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    while (pid > 0 && !exited) {
        int status = 0;
        // WNOHANG returns at once while the program runs, and a program that has ended is found
        // before the deadline is looked at, even with a limit of 0 seconds.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137. The value is kept,
            // so later calls return it again.
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            takeLastOutput();
            break;
        }
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            // exitStatus keeps its initial -1, so a later call also returns -1.
            exited = true;
            return -1;
        }
        // Read meanwhile: a program whose output pipe is full would never end.
        if (fromProgram >= 0)
            takeOutput(std::min(deadline, Clock::now() + std::chrono::milliseconds(10)));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exitStatus;
}

ProgramCopy::ProgramCopy(const fs::path& program, const std::vector<fs::path>& besideIt)
    : name(program.filename()) {
    // A writable array, because mkdtemp replaces the X's in place with the name it made.
    char pattern[] = "/tmp/falconteProgramXXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) return;
    directory = made;
    fs::create_directory(bin());
    fs::create_directory(work());
    // The parameter hides the method of the same name, hence this->.
    fs::copy_file(program, this->program());
    for (const fs::path& file : besideIt) fs::copy_file(file, bin() / file.filename());
}

ProgramCopy::~ProgramCopy() {
    // With an error_code remove_all reports failure without throwing a filesystem error, which
    // must not leave a destructor.
    std::error_code ignored;
    if (!directory.empty()) fs::remove_all(directory, ignored);
}
