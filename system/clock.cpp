#include "system/clock.h"

#include <chrono>
#include <ctime>

#ifdef _WIN32
// After the program's own headers, so that the system's macros cannot reach them.
#include <windows.h>
#endif

int32_t readClock() {
    using namespace std::chrono;
    auto sinceEpoch = system_clock::now().time_since_epoch();
    int64_t milliseconds = duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // Seconds * 100 plus the hundredths of the current second, wrapped to 32 bits on purpose.
    uint64_t hundredths = uint64_t(milliseconds / 1000) * 100 + uint64_t(milliseconds % 1000) / 10;
    return int32_t(uint32_t(hundredths));
}

// Windows' clock() counts wall time, so there the process's user and kernel times are asked for
// instead.
int64_t processorMilliseconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto hundredNanoseconds = [](const FILETIME& time) {
        return int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    return (hundredNanoseconds(kernel) + hundredNanoseconds(user)) / 10000;
#else
    return int64_t(std::clock()) * 1000 / CLOCKS_PER_SEC;
#endif
}
