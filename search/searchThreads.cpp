// The helper threads. The main thread alone reads the clock and the input, reports and chooses the
// move; a helper only searches until the stop flag tells it to give way.
#include "search/searchThreads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "eval/pawns.h"
#include "search/hashTables.h"

namespace {

struct Helper {
    std::unique_ptr<SearchThread> search;
    std::thread thread;
};

std::vector<Helper> helpers;
std::mutex poolMutex;
std::condition_variable wake;  // a new search, or the end of the helpers
std::condition_variable idle;  // the last running helper has stopped
unsigned searchNumber = 0;     // counts the searches started; a helper waits for the next one
int runningHelpers = 0;
bool helpersEnding = false;
int resetPending = 0;  // the helpers empty their pawn caches before they next search
std::atomic<int> stopSearch{0};

// A helper's pawn-structure cache holds at most this many entries (640 KB): a search meets few
// pawn structures, and the main thread's cache, sized from the hash budget, would multiply that
// budget by the number of threads.
constexpr uint32_t MAX_HELPER_PAWN_ENTRIES = 32768;

// The entries of the helpers' caches: the main thread's count up to that limit, set as a search
// starts.
uint32_t helperPawnEntries = 0;

// A helper's own pawn-structure cache.
struct OwnPawnCache {
    PawnEntry* entries = nullptr;
    uint32_t count = 0;
    ~OwnPawnCache() { std::free(entries); }
    void fit() {
        if (count == helperPawnEntries && entries != nullptr) return;
        std::free(entries);
        count = helperPawnEntries;
        entries = static_cast<PawnEntry*>(std::calloc(count, sizeof(PawnEntry)));
        // This thread's cache; without memory it evaluates into its scratch entry
        pawnCache = entries;
        pawnCacheEntries = count;
    }
};

// seen: the number of the last search started before this helper was made; it waits for the
// next one.
void helperLoop(SearchThread* search, unsigned seen) {
    OwnPawnCache cache;
#ifdef FALCONTE_TABLE_STATS
    tableWriter = search->threadIndex;
#endif
    std::unique_lock<std::mutex> lock(poolMutex);
    for (;;) {
        wake.wait(lock, [&] { return helpersEnding || searchNumber != seen; });
        if (helpersEnding) return;
        seen = searchNumber;
        cache.fit();
        if (resetPending) clearPawnCache();
        lock.unlock();
        search->helperSearch();
        lock.lock();
        if (--runningHelpers == 0) idle.notify_all();
    }
}

void endHelpers() {
    stopSearch.store(1, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(poolMutex);
        helpersEnding = true;
    }
    wake.notify_all();
    for (Helper& helper : helpers) helper.thread.join();
    helpers.clear();
    helpersEnding = false;
}

// Joins the helpers when the program ends, so that none outlives what it reads.
struct PoolEnd {
    ~PoolEnd() { endHelpers(); }
} poolEnd;

}  // namespace

void setSearchThreads(int count) {
    count = std::clamp(count, 1, MAX_SEARCH_THREADS);
    if (count == searchThreadCount()) return;
    endHelpers();
    for (int index = 1; index < count; ++index) {
        Helper helper;
        helper.search = std::make_unique<SearchThread>();
        helper.search->threadIndex = index;
        helper.search->stopFlag = &stopSearch;
        helper.thread = std::thread(helperLoop, helper.search.get(), searchNumber);
        helpers.push_back(std::move(helper));
    }
}

int searchThreadCount() { return int(helpers.size()) + 1; }

int64_t helperNodes() {
    int64_t nodes = 0;
    for (const Helper& helper : helpers)
        nodes += helper.search->publishedNodes.load(std::memory_order_relaxed);
    return nodes;
}

int64_t helperNodesOf(int helper) {
    if (helper < 1 || helper > int(helpers.size())) return 0;
    return helpers[helper - 1].search->publishedNodes.load(std::memory_order_relaxed);
}

void resetHelpers() {
    std::lock_guard<std::mutex> lock(poolMutex);
    for (Helper& helper : helpers) helper.search->reset();
    resetPending = 1;
}

void startHelpers(const SearchThread& main) {
    if (helpers.empty()) return;
    stopSearch.store(0, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(poolMutex);
        for (Helper& helper : helpers) {
            SearchThread& search = *helper.search;
            search.searchPositions[0] = main.searchPositions[0];
            search.keyHistory = main.keyHistory;
            search.historyBase = main.historyBase;
            search.startIteration = main.startIteration;
            search.prevScore = main.prevScore;
            search.searchMoves = main.searchMoves;
            search.rootFilter = !main.searchMoves.empty();
            search.excludedRootMoveCount = 0;
            search.nodeCount = 0;
            search.nodesSinceCheck = 0;
            // A node limit is kept by every thread, checking as often as the main thread does
            search.nodeBudget = main.nodeBudget;
            search.chargedNodes = 0;
            search.checkInterval = main.nodeBudget != nullptr ? main.checkInterval : CHECK_INTERVAL;
            search.lastIteration = main.lastIteration;
            search.publishedNodes.store(0, std::memory_order_relaxed);
            std::fill(search.historyTable, search.historyTable + 64 * 64, 0);
        }
        helperPawnEntries = std::min(pawnCacheEntries, MAX_HELPER_PAWN_ENTRIES);
        runningHelpers = int(helpers.size());
        ++searchNumber;
    }
    wake.notify_all();
}

void stopHelpers() {
    if (helpers.empty()) return;
    stopSearch.store(1, std::memory_order_relaxed);
    std::unique_lock<std::mutex> lock(poolMutex);
    idle.wait(lock, [] { return runningHelpers == 0; });
    resetPending = 0;
}
