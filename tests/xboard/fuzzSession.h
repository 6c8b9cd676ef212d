// One fuzzing session: a random text fed word by word through the main loop with the engine kept
// out of every search.
#pragma once

#include <cstddef>
#include <cstdint>

void runFuzzSession(const uint8_t* data, std::size_t size);
