// One UCI fuzzing session: a random text through the UCI front end, searches included (each ends
// at its first look at the input, which is then all read).
#pragma once

#include <cstddef>
#include <cstdint>

void runUciFuzzSession(const uint8_t* data, std::size_t size);
