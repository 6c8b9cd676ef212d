/*
 * Starts a child process with its standard handles redirected and collects what it prints by
 * polling, not by waiting in a read. The constructor leaves either a process handle or a failure
 * text. readLine and finish both draw output through takeOutput, which appends it to one growing
 * buffer; readLine only moves a position forward in that buffer, so the full output stays
 * available. Closing the input tells the program that nothing more comes, and the destructor ends
 * a program that still runs.
 */
#include "tests/windows/pipedProgram.h"

#include <vector>

namespace {

std::string lastError(const char* what) {
    return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

}  // namespace

unsigned long long millisecondsNow() { return GetTickCount64(); }

PipedProgram::PipedProgram(const std::string& commandLine, const std::string& directory,
                           const std::string& searchPath, const std::string& inputFile) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE programInput = nullptr;
    HANDLE programOutput = nullptr;
    // The program's ends are inherited, ours are not: otherwise the program would hold its own
    // input open and never see it end.
    if (inputFile.empty()) {
        if (!CreatePipe(&programInput, &toProgram, &inherited, 0)) {
            failure = lastError("CreatePipe");
            return;
        }
        SetHandleInformation(toProgram, HANDLE_FLAG_INHERIT, 0);
    } else {
        programInput = CreateFileA(inputFile.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherited,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (programInput == INVALID_HANDLE_VALUE) {
            failure = lastError("CreateFile");
            return;
        }
    }
    // A large pipe: the program never waits for the test to read its thinking lines.
    if (!CreatePipe(&fromProgram, &programOutput, &inherited, 1 << 20)) {
        failure = lastError("CreatePipe");
        // The constructor returns normally here, so the destructor still closes toProgram;
        // programInput has no other owner.
        CloseHandle(programInput);
        return;
    }
    SetHandleInformation(fromProgram, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = programInput;
    startup.hStdOutput = programOutput;
    startup.hStdError = programOutput;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');

    // The program looks itself up in the PATH it inherits.
    std::vector<char> savedPath(32768);
    DWORD savedLength = 0;
    if (!searchPath.empty()) {
        // A null environment makes the program copy the test's own, so PATH is changed here for
        // the length of the call and put back after it. A savedLength of 0 makes the restoring
        // call delete the variable.
        savedLength = GetEnvironmentVariableA("PATH", savedPath.data(), DWORD(savedPath.size()));
        SetEnvironmentVariableA("PATH", searchPath.c_str());
    }
    // With CREATE_NO_WINDOW the program would not share the test's console.
    const DWORD creationFlags = inputFile == "CONIN$" ? 0 : CREATE_NO_WINDOW;
    BOOL created = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, creationFlags,
                                  nullptr, directory.c_str(), &startup, &info);
    // Taken before PATH is restored, as that call may overwrite the last error.
    if (!created) failure = lastError("CreateProcess");
    if (!searchPath.empty())
        SetEnvironmentVariableA("PATH", savedLength > 0 ? savedPath.data() : nullptr);

    // As long as this process kept its copy of the write end, the output pipe would not count as
    // closed after the program ended.
    CloseHandle(programInput);
    CloseHandle(programOutput);
    if (!created) return;
    CloseHandle(info.hThread);
    process = info.hProcess;
}

PipedProgram::~PipedProgram() {
    closeInput();
    if (process != nullptr) {
        if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
        }
        CloseHandle(process);
    }
    if (fromProgram != nullptr) CloseHandle(fromProgram);
}

bool PipedProgram::send(const std::string& text) {
    if (toProgram == nullptr) return false;
    std::size_t done = 0;
    // WriteFile may accept only part of the text, so each pass resumes after the bytes already
    // taken.
    while (done < text.size()) {
        DWORD count = 0;
        if (!WriteFile(toProgram, text.data() + done, DWORD(text.size() - done), &count, nullptr))
            return false;
        done += count;
    }
    return true;
}

void PipedProgram::closeInput() {
    if (toProgram != nullptr) CloseHandle(toProgram);
    toProgram = nullptr;
}

// The peek comes first because ReadFile would block on an empty open pipe. Only the bytes counted
// at that peek are read: 5000 waiting bytes go as 4096 and then 904.
bool PipedProgram::takeOutput() {
    if (fromProgram == nullptr) return false;
    DWORD waiting = 0;
    if (!PeekNamedPipe(fromProgram, nullptr, 0, nullptr, &waiting, nullptr)) return false;
    while (waiting > 0) {
        char chunk[4096];
        DWORD count = 0;
        DWORD wanted = waiting < sizeof chunk ? waiting : DWORD(sizeof chunk);
        if (!ReadFile(fromProgram, chunk, wanted, &count, nullptr) || count == 0) return false;
        written.append(chunk, count);
        waiting -= count;
    }
    return true;
}

bool PipedProgram::readLine(std::string& line, int timeoutMs) {
    unsigned long long deadline = millisecondsNow() + unsigned(timeoutMs);
    for (;;) {
        std::size_t end = written.find('\n', lineStart);
        if (end != std::string::npos) {
            line = written.substr(lineStart, end - lineStart);
            lineStart = end + 1;
            return true;
        }
        bool open = takeOutput();
        // A line that came with this pass still counts when the pipe has closed or the deadline
        // has passed.
        if (written.find('\n', lineStart) != std::string::npos) continue;
        if (!open || millisecondsNow() >= deadline) return false;
        Sleep(5);
    }
}

int PipedProgram::finish(int timeoutMs) {
    if (process == nullptr) return -1;
    unsigned long long deadline = millisecondsNow() + unsigned(timeoutMs);
    for (;;) {
        bool open = takeOutput();
        DWORD state = WaitForSingleObject(process, 5);
        if (state == WAIT_OBJECT_0 && !open) break;
        // The pipe can stay open after the program's end if another process holds its write end,
        // so this drains until it is empty, not until it is closed.
        if (state == WAIT_OBJECT_0) {
            // Ended: what it wrote last may still be in the pipe.
            while (takeOutput()) {
                DWORD waiting = 0;
                if (!PeekNamedPipe(fromProgram, nullptr, 0, nullptr, &waiting, nullptr) ||
                    waiting == 0)
                    break;
            }
            break;
        }
        if (millisecondsNow() >= deadline) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
            // Null keeps the destructor from closing the handle a second time; started() is false
            // from here on.
            process = nullptr;
            return -1;
        }
    }
    DWORD code = 1;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    process = nullptr;
    return int(code);
}
