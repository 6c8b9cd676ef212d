// The manager's watch over a running search: its time limits, what the main thread's worker
// tells it between nodes and at the root, and what it passes on to the front end.
#include "search/searchManager.h"

#include <algorithm>

#include "search/searchThreads.h"
#include "system/clock.h"

namespace {

// The time of a falling search may be doubled up to four budgets, never beyond a sixth of the
// clock; below SHORT_CLOCK hundredths a search starts from the first iteration and looks at the
// clock more often; a deep first iteration gives way after a third of the clock.
constexpr float MAX_TIME_FACTOR = 4.0f;
constexpr float MAX_TIME_CLOCK_DIVISOR = 6.0f;
constexpr int SHORT_CLOCK = 500;
constexpr float EMERGENCY_CLOCK_DIVISOR = 3.0f;
// The root's first move falling by the margin, once a quarter of the time has passed, earns more
// time (a ponder search may ask at most MAX_PONDER_EXTENSIONS times).
constexpr int FALLING_SCORE_MARGIN = 30;
constexpr int FALLING_TIME_DIVISOR = 4;
constexpr int MAX_PONDER_EXTENSIONS = 2;

SearchManager manager;

int watchLimits(SearchThread& thread) { return manager.checkLimits(thread); }
void watchFirstMove(SearchThread& thread, int score) { manager.firstMoveScored(thread, score); }
void watchRootScore(SearchThread& thread, int score, int bound) {
    manager.reportRoot(thread, score, bound);
}
void watchRootMove(SearchThread& thread, Move move, int number) {
    manager.announceRootMove(thread, move, number);
}

const RootObserver managerObserver = {watchLimits, watchFirstMove, watchRootScore, watchRootMove};

}  // namespace

SearchManager::SearchManager() { main.observer = &managerObserver; }

SearchManager& searchManager() { return manager; }

void SearchManager::setBudget() {
    const SearchClock& clock = request.clock;
    maxTime = int(
        std::min(float(request.budget) * MAX_TIME_FACTOR, clock.timeLeft / MAX_TIME_CLOCK_DIVISOR));
    if (!request.analyse) {
        if (maxTime < allottedTime) allottedTime = maxTime;
        if (clock.timeLeft < SHORT_CLOCK) {
            main.startIteration = 1;
            main.checkInterval = shortClockInterval();
        }
    }
    // However long the first iteration would take
    emergencyTime = request.analyse || request.ponder
                        ? 0
                        : std::max(int(clock.timeLeft / EMERGENCY_CLOCK_DIVISOR), 1);
    searchStart = readClock();
    report.start = searchStart;
    lastDepth = 1;
}

// A short clock is looked at more often; a level, which answers in moments whatever the clock,
// keeps its usual interval, so that its node limit ends its search where it ends it without a
// clock.
int SearchManager::shortClockInterval() const {
    return level.nodes > 0 ? CHECK_INTERVAL : SHORT_TIME_CHECK_INTERVAL;
}

// A level's search runs without the helpers, whose counts are then the last search's.
int64_t SearchManager::nodes() const {
    return main.nodeCount + (level.nodes > 0 ? 0 : helperNodes());
}

void SearchManager::fillProgress() {
    const SearchThread& t = main;
    report.depth = t.iterationDepth;
    report.selDepth = t.selDepth;
    report.nodes = nodes();
    report.move = t.pvTable[0][0];
    report.ponder = t.pvTable[0][1];
    report.lineIndex = t.excludedRootMoveCount;
}

// The front end's poll, and the node limit, which like the front end's stop waits for a root
// move to be known.
int SearchManager::frontEndStop(int firstIteration) {
    fillProgress();
    int stop = firstIteration ? request.frontEnd->stopRequestedInFirstIteration(report)
                              : request.frontEnd->stopRequested(report);
    const int spent =
        report.nodes >= request.nodes ||
        (main.nodeBudget != nullptr && main.nodeBudget->exhausted.load(std::memory_order_relaxed));
    // A level's search ends at its node limit only once an iteration has completed all its
    // lines, which it chooses among
    const int mayStop = level.nodes > 0 ? report.linesDepth > 0
                                        : main.iterationDepth > 1 || main.pvTable[0][0] != 0;
    if (request.nodes > 0 && spent && mayStop) stop = 1;
    return stop;
}

// A mate in at most the moves the request asked for, for the side to move.
int SearchManager::provesAskedMate(int score) const {
    return request.mate > 0 && score > MATE_THRESHOLD &&
           MATE_SCORE - score <= 2 * int64_t(request.mate) - 1;
}

int SearchManager::checkLimits(SearchThread& t) {
    int32_t elapsed = clockElapsed(searchStart, readClock());
    // The first iteration of a search completes, except while pondering; deliberately, a deep
    // first iteration (one that reuses an earlier search) not past the emergency time. The front
    // end's first-iteration poll is for one that can answer input without stopping the search.
    if (t.iterationDepth == t.startIteration && !request.ponder) {
        t.nodesSinceCheck = 0;
        if (emergencyTime > 0 && t.startIteration > 1 && elapsed >= emergencyTime) return 1;
        return frontEndStop(1);
    }
    if (elapsed >= allottedTime && !request.ponder) return 1;
    if (frontEndStop(0)) return 1;
    t.nodesSinceCheck = 0;
    return 0;
}

// The root's first move came back worse: more time while it is still affordable.
void SearchManager::firstMoveScored(SearchThread& t, int score) {
    if (allottedTime >= maxTime || score > t.prevScore - FALLING_SCORE_MARGIN) return;
    int32_t elapsed = clockElapsed(searchStart, readClock());
    if (elapsed < allottedTime / FALLING_TIME_DIVISOR) return;
    if (!request.ponder)
        allottedTime *= 2;
    else if (ponderExtension < MAX_PONDER_EXTENSIONS)
        ++ponderExtension;
}

void SearchManager::reportRoot(SearchThread& t, int score, int bound) {
    if (!request.postThinking) return;
    fillProgress();
    report.depth = t.iterationDepth;
    report.score = score;
    report.bound = bound;
    std::copy(t.pvTable[0], t.pvTable[0] + PV_LENGTH, report.pv);
    request.frontEnd->thinking(report);
}

void SearchManager::announceRootMove(SearchThread& t, Move move, int number) {
    report.depth = t.iterationDepth;
    request.frontEnd->rootMove(report, move, number);
}

void SearchManager::startClock(const SearchClock& clock, int budget) {
    // The limits a fresh search of the engine's own move gets, counted from now.
    allottedTime = budget;
    maxTime =
        int(std::min(float(budget) * MAX_TIME_FACTOR, clock.timeLeft / MAX_TIME_CLOCK_DIVISOR));
    if (maxTime < allottedTime) allottedTime = maxTime;
    if (clock.timeLeft < SHORT_CLOCK) main.checkInterval = shortClockInterval();
    emergencyTime = std::max(int(clock.timeLeft / EMERGENCY_CLOCK_DIVISOR), 1);
    searchStart = readClock();
}
