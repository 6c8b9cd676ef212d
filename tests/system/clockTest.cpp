#include <gtest/gtest.h>

#include <cstdint>

#include "system/clock.h"

namespace {

struct ElapsedCase {
    int32_t start;
    int32_t now;
    int32_t elapsed;
};

// The clock is seconds since the epoch times 100 in 32 bits: it wraps every 497 days, and a
// search or a move that spans the wrap must still be charged the time it took.
const ElapsedCase elapsedCases[] = {
    {100, 250, 150}, {-10, 5, 15},      {INT32_MAX - 49, INT32_MIN + 50, 100},
    {-1, 0, 1},      {12345, 12345, 0},
};

TEST(Clock, ElapsedAcrossTheWrap) {
    for (const ElapsedCase& c : elapsedCases)
        EXPECT_EQ(clockElapsed(c.start, c.now), c.elapsed) << c.start << " to " << c.now;
}

}  // namespace
