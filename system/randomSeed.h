// The seed of the opening books' random choice: from the wall clock at start-up, so that games
// differ from run to run.
#pragma once

#include <cstdint>

extern int32_t randomSeed;  // the book's draws carry it on; zero or negative restarts them

// A new seed from the wall clock.
void seedFromClock();
