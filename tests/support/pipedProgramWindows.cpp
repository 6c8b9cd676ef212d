// The program started with CreateProcess, its standard input and output the ends of anonymous
// pipes, as WinBoard starts an engine.
#include <windows.h>

#include "tests/support/pipedProgram.h"

namespace {

std::string lastError(const char* what) {
    return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

// An argument as the C runtime splits a command line back into arguments: in double quotes when
// it holds blanks or quotes or is empty, a quote in it and the backslashes before one doubled.
std::string quotedArgument(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
    std::string out(1, '"');
    std::size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
        } else if (c == '"') {
            out.append(backslashes + 1, '\\');
            backslashes = 0;
        } else {
            backslashes = 0;
        }
        out += c;
    }
    out.append(backslashes, '\\');
    out += '"';
    return out;
}

// The command line as an interface writes it: the program's name, then the arguments.
std::string commandLine(const ProgramLaunch& launch) {
    // The program's name ends at its closing quote and takes no escapes. (Built by appending:
    // GCC 12 takes "\"" + text for an overlapping copy.)
    std::string line = launch.name;
    if (line.empty()) {
        line += '"';
        line += launch.executable;
        line += '"';
    }
    for (const std::string& argument : launch.arguments) line += " " + quotedArgument(argument);
    return line;
}

}  // namespace

PipedProgram::PipedProgram(const ProgramLaunch& launch) {
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE programInput = nullptr;
    HANDLE programOutput = nullptr;
    HANDLE programError = nullptr;
    // The program's ends are inherited, ours are not: otherwise the program would hold its own
    // input open and never see it end.
    if (launch.inputFile.empty()) {
        if (!CreatePipe(&programInput, &toProgram, &inherited, 0)) {
            failure = lastError("CreatePipe");
            return;
        }
        SetHandleInformation(toProgram, HANDLE_FLAG_INHERIT, 0);
    } else {
        programInput = CreateFileA(launch.inputFile.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                   &inherited, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (programInput == INVALID_HANDLE_VALUE) {
            failure = lastError("CreateFile");
            return;
        }
    }
    // A large pipe: the program never waits for the test to read its thinking lines.
    if (!CreatePipe(&fromProgram, &programOutput, &inherited, 1 << 20)) {
        failure = lastError("CreatePipe");
        CloseHandle(programInput);
        return;
    }
    SetHandleInformation(fromProgram, HANDLE_FLAG_INHERIT, 0);
    // Standard error not joined is the test program's own, handed down as a handle the program
    // may inherit; none when the test program has none.
    if (launch.joinStandardError) {
        programError = programOutput;
    } else {
        HANDLE own = GetStdHandle(STD_ERROR_HANDLE);
        if (own != nullptr && own != INVALID_HANDLE_VALUE &&
            !DuplicateHandle(GetCurrentProcess(), own, GetCurrentProcess(), &programError, 0, TRUE,
                             DUPLICATE_SAME_ACCESS))
            programError = nullptr;
    }

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = programInput;
    startup.hStdOutput = programOutput;
    startup.hStdError = programError;
    const std::string text = commandLine(launch);
    std::vector<char> line(text.begin(), text.end());
    line.push_back('\0');

    // The program looks itself up in the PATH it inherits.
    std::vector<char> savedPath(32768);
    DWORD savedLength = 0;
    if (!launch.searchPath.empty()) {
        savedLength = GetEnvironmentVariableA("PATH", savedPath.data(), DWORD(savedPath.size()));
        SetEnvironmentVariableA("PATH", launch.searchPath.c_str());
    }
    const DWORD creationFlags = launch.inputFile == "CONIN$" ? 0 : CREATE_NO_WINDOW;
    PROCESS_INFORMATION info = {};
    BOOL created = CreateProcessA(
        nullptr, line.data(), nullptr, nullptr, TRUE, creationFlags, nullptr,
        launch.directory.empty() ? nullptr : launch.directory.c_str(), &startup, &info);
    if (!created) failure = lastError("CreateProcess");
    if (!launch.searchPath.empty())
        SetEnvironmentVariableA("PATH", savedLength > 0 ? savedPath.data() : nullptr);

    CloseHandle(programInput);
    CloseHandle(programOutput);
    if (programError != nullptr && programError != programOutput) CloseHandle(programError);
    if (!created) {
        closeInput();
        CloseHandle(fromProgram);
        fromProgram = nullptr;
        return;
    }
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

bool PipedProgram::started() const { return process != nullptr; }

bool PipedProgram::sendRaw(const std::string& bytes) {
    if (toProgram == nullptr) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD count = 0;
        if (!WriteFile(toProgram, bytes.data() + done, DWORD(bytes.size() - done), &count, nullptr))
            return false;
        done += count;
    }
    return true;
}

void PipedProgram::closeInput() {
    if (toProgram != nullptr) CloseHandle(toProgram);
    toProgram = nullptr;
}

bool PipedProgram::takeOutput(Clock::time_point deadline) {
    // An anonymous pipe cannot be waited on with a time limit: it is asked how much waits.
    for (;;) {
        if (fromProgram == nullptr) return false;
        DWORD waiting = 0;
        if (!PeekNamedPipe(fromProgram, nullptr, 0, nullptr, &waiting, nullptr)) return false;
        if (waiting > 0) {
            char chunk[4096];
            DWORD count = 0;
            DWORD wanted = waiting < sizeof chunk ? waiting : DWORD(sizeof chunk);
            if (!ReadFile(fromProgram, chunk, wanted, &count, nullptr) || count == 0) return false;
            transcript.append(chunk, count);
            return true;
        }
        if (Clock::now() >= deadline) return false;
        Sleep(5);
    }
}

void PipedProgram::takeLastOutput() {
    // Whatever is left is already in the pipe: no waiting.
    while (takeOutput(Clock::now())) {
    }
}

int PipedProgram::waitExit(double seconds) {
    if (process == nullptr) return -1;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
    while (!exited) {
        takeLastOutput();
        if (WaitForSingleObject(process, 5) == WAIT_OBJECT_0) {
            // Ended: what it wrote last may still be in the pipe.
            takeLastOutput();
            DWORD code = 1;
            GetExitCodeProcess(process, &code);
            exited = true;
            exitStatus = int(code);
            break;
        }
        if (Clock::now() >= deadline) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            exited = true;
            return -1;
        }
    }
    return exitStatus;
}
