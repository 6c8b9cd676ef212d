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

}  // namespace

SearchManager::SearchManager() { main.observer = this; }

// The clock as this search's rules read it, and its budget. A ponder search has no time limit of
// its own: its budget of one hundredth makes every fall of its first move a request for more time
// (ponderExtension), which the move's search grants once the reply is played. A move time is the
// budget and, as a sixth of the clock, also its ceiling, so the search never extends it; its
// deadline covers a first iteration that runs long.
void SearchManager::takeClock(const SearchClock& clock) {
    request.clock = clock;
    hasDeadline = deadlineReached = 0;
    if (request.ponder) {
        budget = 1;
    } else if (request.analyse) {
        budget = UNLIMITED_BUDGET;
    } else if (clock.moveTime >= 0) {
        budget = int(clock.moveTime / 10);
        request.clock.timeLeft = float(budget) * 6.0f;
        request.clock.increment = 0;
        request.clock.movesToGo = 0;
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(clock.moveTime);
        hasDeadline = 1;
    } else {
        budget = clock.timeLeft >= UNLIMITED_CLOCK ? UNLIMITED_BUDGET : timeBudget(clock);
    }
}

// The limits of the time allotted, from now: the ceiling up to which a falling search may double
// it, a short clock looked at more often, the time after which even a deep first iteration gives
// way.
void SearchManager::setTimeLimits() {
    const SearchClock& clock = request.clock;
    maxTime =
        int(std::min(float(budget) * MAX_TIME_FACTOR, clock.timeLeft / MAX_TIME_CLOCK_DIVISOR));
    if (!request.analyse) {
        if (maxTime < allottedTime) allottedTime = maxTime;
        if (clock.timeLeft < SHORT_CLOCK) main.checkInterval = shortClockInterval();
    }
    // However long the first iteration would take
    emergencyTime = request.analyse || request.ponder
                        ? 0
                        : std::max(int(clock.timeLeft / EMERGENCY_CLOCK_DIVISOR), 1);
    searchStart = ::readClock();
}

void SearchManager::setBudget() {
    setTimeLimits();
    // A short clock starts from the first iteration: a deeper one might not complete in time
    if (!request.analyse && request.clock.timeLeft < SHORT_CLOCK) main.startIteration = 1;
    report.start = searchStart;
    lastDepth = 1;
}

// The move a search pondersUntilPlayed searched after was played: from now on the search runs
// under the clock, with the limits a fresh search of the engine's own move would get from it.
void SearchManager::movePlayed() {
    if (!request.pondersUntilPlayed) return;
    request.pondersUntilPlayed = 0;
    if (heldClock.moveTime < 0 && heldClock.timeLeft >= UNLIMITED_CLOCK) return;
    takeClock(heldClock);
    allottedTime = budget;
    setTimeLimits();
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

// The front end's poll, the move time and the node limit, which like the front end's stop wait
// for a root move to be known.
int SearchManager::frontEndStop(int firstIteration) {
    fillProgress();
    const int polled = firstIteration ? request.frontEnd->pollInFirstIteration(report)
                                      : request.frontEnd->poll(report);
    if (polled & POLL_MOVE_PLAYED) movePlayed();
    int stop = polled & POLL_STOP;
    if (stop) stoppedByFrontEnd = 1;
    if (hasDeadline && std::chrono::steady_clock::now() >= deadline) deadlineReached = 1;
    if (deadlineReached && (report.depth > 1 || report.move != 0)) stop = 1;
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

int SearchManager::limitReached(SearchThread& t) {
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
void SearchManager::firstRootMoveScore(SearchThread& t, int score) {
    if (allottedTime >= maxTime || score > t.prevScore - FALLING_SCORE_MARGIN) return;
    int32_t elapsed = clockElapsed(searchStart, readClock());
    if (elapsed < allottedTime / FALLING_TIME_DIVISOR) return;
    if (!request.ponder)
        allottedTime *= 2;
    else if (ponderExtension < MAX_PONDER_EXTENSIONS)
        ++ponderExtension;
}

void SearchManager::rootScore(SearchThread& t, int score, int bound) {
    if (!request.postThinking) return;
    fillProgress();
    report.depth = t.iterationDepth;
    report.score = score;
    report.bound = bound;
    std::copy(t.pvTable[0], t.pvTable[0] + PV_LENGTH, report.pv);
    showThinking();
}

void SearchManager::rootMoveStart(SearchThread& t, Move move, int number) {
    report.depth = t.iterationDepth;
    request.frontEnd->rootMove(report, move, number);
}
