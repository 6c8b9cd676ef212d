#include "system/clock.h"

#include <chrono>

int32_t readClock() {
    using namespace std::chrono;
    auto sinceEpoch = system_clock::now().time_since_epoch();
    int64_t milliseconds = duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // Seconds * 100 plus the hundredths of the current second, wrapped to 32 bits on purpose.
    uint64_t hundredths = uint64_t(milliseconds / 1000) * 100 + uint64_t(milliseconds % 1000) / 10;
    return int32_t(uint32_t(hundredths));
}
