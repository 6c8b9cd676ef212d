#pragma once

#include <cstdint>

// Wall clock in hundredths of a second; wraps in 32 bits, so only differences are meaningful.
int32_t readClock();
