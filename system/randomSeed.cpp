#include "system/randomSeed.h"

#include <chrono>
#include <ctime>
#include <random>

int32_t randomSeed = 0;

namespace {

// The generator's numbers run from 1 to 2^31 - 2.
constexpr uint64_t SEED_RANGE = 2147483646;

// A 64-bit finaliser: every input bit reaches every output bit.
uint64_t scrambled(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// What the system offers as entropy.
uint64_t entropy() {
    std::random_device device;
    return (uint64_t(device()) << 32) ^ uint64_t(device());
}

// The seed as the generator's restart reads it: negative, its value within the generator's range.
int32_t seedFrom(uint64_t mix) { return -int32_t(1 + scrambled(mix) % SEED_RANGE); }

}  // namespace

void seedFromClock() {
    // The nanoseconds of two clocks and the calendar second as well as the entropy: where the
    // system's entropy is missing or fixed (some platforms' random_device), processes started
    // together still differ in the clocks' finest digits.
    const uint64_t fine =
        uint64_t(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const uint64_t steady = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    const uint64_t mix =
        entropy() ^ scrambled(fine) ^ scrambled(steady + uint64_t(std::time(nullptr)));
    randomSeed = seedFrom(mix);
}
