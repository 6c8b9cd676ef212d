// What both ways of starting the program share: its output kept whole, read line by line.
#include "tests/support/pipedProgram.h"

namespace {

PipedProgram::Clock::time_point deadlineAfter(double seconds) {
    // The cast turns fractional seconds into the clock's own ticks, as the sum must be a
    // Clock::time_point.
    return PipedProgram::Clock::now() + std::chrono::duration_cast<PipedProgram::Clock::duration>(
                                            std::chrono::duration<double>(seconds));
}

}  // namespace

bool PipedProgram::send(const std::string& line) { return sendRaw(line + "\n"); }

bool PipedProgram::readLine(std::string& line, double seconds) {
    const auto deadline = deadlineAfter(seconds);
    for (;;) {
        // With "a\nbc" in the transcript and unread at 0, the line is "a" and unread becomes 2;
        // "bc" stays unread until its line end arrives, or until readRest takes it.
        std::size_t end = transcript.find('\n', unread);
        if (end != std::string::npos) {
            line = transcript.substr(unread, end - unread);
            unread = end + 1;
            return true;
        }
        if (!takeOutput(deadline)) return false;
    }
}

bool PipedProgram::waitFor(const std::string& prefix, double seconds, std::string* found,
                           std::vector<std::string>* seen) {
    const auto deadline = deadlineAfter(seconds);
    std::string line;
    for (;;) {
        // Each line gets only the time still left, so a program that prints without pause cannot
        // stretch the wait beyond the limit.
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
    const auto deadline = deadlineAfter(seconds);
    while (takeOutput(deadline)) {
    }
    std::string rest = transcript.substr(unread);
    unread = transcript.size();
    return rest;
}

std::string runToEnd(const ProgramLaunch& launch, const std::string& input, double seconds,
                     int* exitCode) {
    PipedProgram program(launch);
    program.sendRaw(input);
    // A program that reads to the end of its input would otherwise not end, and readRest would use
    // up its time.
    program.closeInput();
    std::string output = program.readRest(seconds);
    // The wait has a time limit of its own, counted anew after the reading.
    const int code = program.waitExit(seconds);
    if (exitCode != nullptr) *exitCode = code;
    return output;
}
