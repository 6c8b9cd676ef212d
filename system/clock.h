#pragma once

#include <cstdint>

// Wall clock in hundredths of a second; wraps in 32 bits, so only differences are meaningful.
int32_t readClock();

// Hundredths of a second from the reading start to the reading now. The subtraction is unsigned,
// so a wrap of the clock between the two readings still gives the time that passed.
constexpr int32_t clockElapsed(int32_t start, int32_t now) {
    return int32_t(uint32_t(now) - uint32_t(start));
}

// Processor time of this process in milliseconds: on a shared machine the wall clock counts
// others' work too.
int64_t processorMilliseconds();
