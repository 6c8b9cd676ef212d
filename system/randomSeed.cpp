#include "system/randomSeed.h"

#include <ctime>

int32_t randomSeed = 0;

void seedFromClock() { randomSeed = -int32_t(std::time(nullptr)); }
