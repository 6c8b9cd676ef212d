// The seed of the random choices, the opening books' and the playing levels': drawn once at
// start-up, so that games differ from run to run and between engines started together.
#pragma once

#include <cstdint>

extern int32_t randomSeed;  // the draws carry it on; zero or negative restarts them

// A new seed from the system's entropy mixed with the clocks: two processes started in the same
// second, or the same millisecond, draw different ones. Tests that need repeatable draws set
// randomSeed to a negative value of their own instead.
void seedFromClock();
