// libFuzzer entry: random word streams through the command interpreter.
#include <cstdio>

#include "tests/xboard/fuzzSession.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The interpreter answers on standard output; nobody reads it here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runFuzzSession(data, size);
    return 0;
}
