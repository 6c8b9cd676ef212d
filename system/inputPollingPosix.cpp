// Standard input on POSIX systems: the descriptor, read and polled directly.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "system/inputSource.h"

void readStandardInput() {
    char chunk[4096];
    for (;;) {
        ssize_t count = read(STDIN_FILENO, chunk, sizeof chunk);
        if (count > 0) {
            appendInput(chunk, std::size_t(count));
            return;
        }
        if (count < 0 && errno == EINTR) continue;
        endInput();
        return;
    }
}

InputWaiting pollStandardInputForWord() {
    pollfd descriptor = {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&descriptor, 1, 0);
    if (ready < 0) return errno == EINTR ? InputWaiting::NOTHING : InputWaiting::READ_NOW;
    if (ready == 0) return InputWaiting::NOTHING;
    if (descriptor.revents & (POLLERR | POLLNVAL)) return InputWaiting::READ_NOW;
    return InputWaiting::READABLE;
}

InputWaiting pollStandardInputForLine() {
    pollfd descriptor = {STDIN_FILENO, POLLIN, 0};
    return poll(&descriptor, 1, 0) > 0 ? InputWaiting::READABLE : InputWaiting::NOTHING;
}

// The descriptor is the same one whenever it is asked.
void forgetStandardInput() {}
