// libFuzzer entry: random lines through the UCI front end.
#include <cstdio>

#include "tests/uci/uciFuzzSession.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The session answers on standard output; nobody reads it here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runUciFuzzSession(data, size);
    return 0;
}
