// A resize whose allocation fails keeps the tables in use, entries and all. The failure is a real
// one: a child process whose address space cannot grow by the gigabytes the new size needs.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "eval/pawns.h"
#include "search/hashTables.h"
#include "tests/board/boardTestSupport.h"

namespace {

constexpr HashKey KEY = {0x11111111u, 0x22220010u};
const Move MOVE = makeMoveValue(12, 28, MOVE_PAWN | MOVE_DOUBLE_STEP, 0);

// Exit code 0 when the new size is refused and the tables in use, with their entry for KEY, are
// still there.
[[noreturn]] void resizeUnderAddressLimit() {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) _exit(2);
    std::fclose(statm);
    rlim_t size = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
    struct rlimit limit = {size, size};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    TranspositionEntry* table = transpositionTable;
    int refused = setHashSize(2000) == 0;
    int kept = transpositionTable == table && transpositionEntries == 32768u &&
               pawnCacheEntries == 16384u && probeBestMove(KEY) == MOVE;
    _exit(refused && kept ? 0 : 1);
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* variable, const std::string& value) : name(variable) {
        const char* old = std::getenv(name);
        if (old != nullptr) previous = old;
        hadOne = old != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (hadOne)
            setenv(name, previous.c_str(), 1);
        else
            unsetenv(name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    std::string previous;
    bool hadOne = false;
};

// The child is a fresh run of this test program ("threadsafe" death tests execute it anew) with
// the address sanitizer, when there is one, told at its start to let a failed allocation return
// nothing, as the C library's does, instead of ending the program. Without a sanitizer the option
// is read by no one.
TEST(HashAllocation, FailedAllocationKeepsTheTablesInUse) {
    ASSERT_EQ(setHashSize(1), 1);
    storeEntry(KEY, 10, 0, 100, 4, MOVE, 0);
    const std::string options = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    ScopedVariable sanitizer(
        "ASAN_OPTIONS", options + (options.empty() ? "" : ":") + "allocator_may_return_null=1");
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(resizeUnderAddressLimit(), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    ASSERT_EQ(setHashSize(8), 1);
}

}  // namespace
