// A search from its request to its result: the budget and deadlines from the clock, the book, a
// finished ponder search reused, iterative deepening of the lines by the main thread with the
// helpers, if any, searching the same root, the fall-back iteration and a level's choice; the
// manager's watch over the running search, what the main thread's worker tells it between nodes
// and at the root, and what it passes on to the front end.
#include "search/searchManager.h"

#include <algorithm>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "book/book.h"
#include "eval/evaluate.h"
#include "search/hashTables.h"
#include "search/searchThreads.h"
#include "search/tableLines.h"
#include "system/clock.h"
#include "system/randomSeed.h"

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
constexpr int MATE_STOP_ITERATION = 3;  // a mate found ends the iterations from this one on
constexpr int MAX_SEARCH_AGE = 100;     // the age starts again from 1 beyond this
// Moves between two checks of each thread while several keep a node limit.
constexpr int NODE_LIMIT_CHECK_INTERVAL = 200;

// Every move of the line goes into the table, so that the next iteration finds the line first at
// each of its nodes.
void plantPrincipalVariation(Position position, const Move* line) {
    for (int i = 0; i < PV_LENGTH && line[i] != 0; ++i) {
        Move move = line[i];
        // A move the position does not allow goes into no table entry, nor anything after it.
        Position next = position;
        if (!makeLegalMove(next, move)) break;
        storePvMove(position.key, move);
        position = next;
    }
}

// The lines each iteration searches: multiPv, or fewer when the root has fewer moves to choose
// from.
int rootLineCount(const Position& position, const SearchRequest& request) {
    if (request.multiPv <= 1) return 1;
    const std::vector<Move>& allowed = request.searchMoves;
    MoveList list;
    generateMoves(position, list);
    int count = 0;
    for (int i = 0; i < list.count; ++i) {
        const Move move = list.entries[i].move;
        if (isLegalMove(position, move) &&
            (allowed.empty() || std::find(allowed.begin(), allowed.end(), move) != allowed.end()))
            ++count;
    }
    return std::clamp(std::min(request.multiPv, count), 1, MAX_MULTI_PV);
}

// The best of the lines before whose first move is not among the root moves left out.
const PvLine* nextLineToFind(const PvLine* before, int count, const SearchThread& t) {
    for (int i = 0; i < count; ++i) {
        const Move* excluded = t.excludedRootMoves;
        if (std::find(excluded, excluded + t.excludedRootMoveCount, before[i].moves[0]) ==
            excluded + t.excludedRootMoveCount)
            return &before[i];
    }
    return nullptr;
}

void copyLine(Move* to, const Move* from) { std::copy(from, from + PV_LENGTH, to); }

int isMateScore(int score) { return score > MATE_THRESHOLD || score < -MATE_THRESHOLD; }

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

SearchResult SearchManager::search(const SearchRequest& asked) {
    setUp(asked);
    request.frontEnd->budgetSet(budget);
    Position position = request.root;
    if (request.ponder && !takeExpectedReply(position)) {
        SearchResult none = finish();
        none.move = none.ponder = none.ponderOn = 0;
        none.pv[0] = 0;
        return none;
    }
    report.root = position;
    setGamePhase(position);
    if (request.useBook && !request.ponder && playFromBook(position)) return finish();
    const Reuse reuse = reuseFinishedPonder(position);
    if (reuse == Reuse::PLAY) return finish();
    setBudget();
    // Results under another game phase (other piece-square tables) must not mix with these
    xorKey(position.key, phaseKeys[gamePhase]);
    iterate(position);
    fallBack(position);
    playAtLevel();
    return finish();
}

// The state every search starts from: the thread's copy of the history, the first iteration
// (deeper where the root continues the last search's line), the counters and the table's age.
void SearchManager::setUp(const SearchRequest& asked) {
    request = asked;
    if (request.frontEnd == nullptr) request.frontEnd = &silent;
    // Until its move is played a search that waits for it has no time limit
    heldClock = request.clock;
    if (request.pondersUntilPlayed) {
        request.clock.timeLeft = UNLIMITED_CLOCK;
        request.clock.increment = 0;
        request.clock.movesToGo = 0;
        request.clock.moveTime = -1;
    }
    takeClock(request.clock);
    limitToLevel();
    report = SearchResult();
    report.root = request.root;
    shown = ShownLines();
    stoppedByFrontEnd = hasLastBest = 0;
    SearchThread& t = main;
    // The search writes one key per ply past the root (and a ponder search its root's) into its
    // own copy of the game's history.
    t.keyHistory.assign(request.history.begin(), request.history.end());
    t.keyHistory.resize(std::size_t(request.ply) + MAX_PLY + 3, HashKey{0, 0});
    request.history = {};  // the game's, which may change once the search has returned
    t.historyBase = request.ply;
    t.searchMoves = request.searchMoves;

    const Position& position = request.root;
    const Move lastBest = t.pvTable[0][0];
    const Move lastReply = t.pvTable[0][1];
    if (lastBest != 0 && lastBest == position.lastMove)
        t.startIteration = lastDepth - 1;  // a ponder search right after the engine's own move
    else if (lastReply != 0 && lastReply == position.lastMove && ponderDone == 0)
        t.startIteration = lastDepth - 2;  // the opponent played the expected reply
    else
        t.startIteration = 1;
    if (t.startIteration < 2 || request.freshIterations) t.startIteration = 1;
    t.nodeCount = 0;
    t.nodesSinceCheck = 0;
    t.checkInterval = CHECK_INTERVAL;
    if (searchAge > MAX_SEARCH_AGE || searchAge < 0) searchAge = 1;
    ++searchAge;
}

// Pondering: the position becomes the one after the reply the last search expected, or the book
// gives. Returns 0 when there is none to expect.
int SearchManager::takeExpectedReply(Position& position) {
    Move expected = main.pvTable[0][1];
    if (expected == 0 && request.useBook) expected = probeBook(position);
    if (!isGeneratedMove(position, expected)) expected = 0;
    ponderMove = expected;
    Position afterReply = position;
    if (expected == 0 || !makeMove(afterReply, expected)) {
        ponderElapsed = 0;
        return 0;
    }
    request.frontEnd->ponderReply(position, expected);
    position = afterReply;
    main.keyHistory[main.historyBase] = position.key;
    ponderExtension = 0;
    return 1;
}

// A book move is the whole answer; a miss is told to the front end, which counts them.
int SearchManager::playFromBook(const Position& position) {
    const Move bookMove = probeBook(position);
    if (bookMove == 0) {
        report.bookMissed = 1;
        return 0;
    }
    main.pvTable[0][0] = bookMove;
    main.pvTable[0][1] = 0;
    report.fromBook = 1;
    return 1;
}

// A finished ponder search of the reply that was played: its answer is played at once when it
// has thought long enough, else the search goes on from its depth for the rest of the time.
SearchManager::Reuse SearchManager::reuseFinishedPonder(const Position& position) {
    Reuse reuse = Reuse::NONE;
    if (ponderDone) {
        const int ponderBudget = budget << ponderExtension;
        // The answer found while pondering is played only when this position allows it.
        const Move answer = main.pvTable[0][0];
        const bool expectedPlayed =
            position.lastMove == ponderMove && answer != 0 && isLegalMove(position, answer);
        // A level's ponder search ran to its own limit: its answer is the level's whole answer
        if (ponderElapsed >= ponderBudget || level.nodes > 0) {
            if (expectedPlayed) return Reuse::PLAY;
        } else if (expectedPlayed) {
            main.startIteration = std::max(lastDepth - 1, 1);
            --searchAge;  // the ponder search's entries count as current
            allottedTime = ponderBudget - ponderElapsed;
            reuse = Reuse::CONTINUE;
        }
    }
    if (reuse == Reuse::NONE) {
        main.pvTable[0][0] = 0;
        allottedTime = budget;
    }
    ponderDone = 0;
    ponderElapsed = 0;
    return reuse;
}

// The iterations. With several lines, line k is searched with the best moves of lines 1..k-1 left
// out of the root; with one line and no restriction the root filter stays off.
void SearchManager::iterate(const Position& position) {
    SearchThread& t = main;
    std::fill(t.historyTable, t.historyTable + 64 * 64, 0);

    const int lines = rootLineCount(position, request);
    lineOrdering.assign(std::size_t(lines - 1), LineOrdering{});
    linesShareTable = lines > 1;
    t.rootFilter = lines > 1 || !request.searchMoves.empty();
    t.excludedRootMoveCount = 0;
    t.searchPositions[0] = position;
    // A depth limit holds for the helpers too: none starts an iteration beyond it
    const int lastIteration =
        request.depth > 0 ? std::min(request.depth, MAX_ITERATION) : MAX_ITERATION;
    t.lastIteration = lastIteration;
    shareNodeLimit();
    // A level searches on the main thread alone: its node limit measures what one search sees,
    // as it was calibrated, whatever the number of threads
    const bool helped = level.nodes == 0;
    if (helped) startHelpers(t);
    int linesBefore = 0;  // lines of the last completed iteration
    for (t.iterationDepth = t.startIteration; t.iterationDepth <= lastIteration;
         ++t.iterationDepth) {
        int score = SEARCH_ABORTED;
        const bool complete = searchLines(position, lines, linesBefore, score);
        // A root call that failed low has no move in its line until its wider search finds one:
        // ended there, the search keeps the best line of the last completed iteration, never no
        // move at all
        if (!complete && t.pvTable[0][0] == 0 && report.lineCount > 0)
            copyLine(t.pvTable[0], report.lines[0].moves);

        // Also after an interruption: the line found so far leads the next search; planted last,
        // the first line's move is the root's move in the table
        plantPrincipalVariation(position, t.pvTable[0]);
        if (request.postThinking && complete) reportLines(t.iterationDepth, score);
        if (!complete) {
            report.interrupted = 1;
            break;
        }
        report.linesDepth = t.iterationDepth;
        const int stop = frontEndStop(0);
        if (provesAskedMate(score)) report.mateProven = 1;
        if (stop || report.mateProven) break;
        t.prevScore = score;
        lastDepth = t.iterationDepth;
        linesBefore = lines;
        if (isMateScore(score) && request.stopAtMate && t.iterationDepth >= MATE_STOP_ITERATION)
            break;
    }
    if (helped) stopHelpers();
    linesShareTable = 0;
    t.nodeBudget = nullptr;
}

// With helpers, a node limit is kept by every thread: each charges its nodes to the shared
// budget and gives way once it is spent, checking often enough that all of them together
// overshoot it by little.
void SearchManager::shareNodeLimit() {
    SearchThread& t = main;
    t.nodeBudget = nullptr;
    if (request.nodes <= 0 || searchThreadCount() < 2 || level.nodes > 0) return;
    nodeBudget.limit = request.nodes;
    nodeBudget.spent.store(0, std::memory_order_relaxed);
    nodeBudget.exhausted.store(0, std::memory_order_relaxed);
    t.nodeBudget = &nodeBudget;
    t.chargedNodes = 0;
    t.checkInterval = std::min(t.checkInterval, NODE_LIMIT_CHECK_INTERVAL);
}

// The lines of one iteration, each a root call with the best moves of the lines before it left
// out. Returns whether every line completed; score is then the best line's.
int SearchManager::searchLines(const Position& position, int lines, int linesBefore, int& score) {
    SearchThread& t = main;
    t.searchPositions[0] = position;
    ++t.nodeCount;
    t.selDepth = 0;
    score = t.searchRootWindow(t.iterationDepth == t.startIteration, t.prevScore);
    int linesFound = 0;
    if (score != SEARCH_ABORTED) {
        found[0].score = score;
        copyLine(found[0].moves, t.pvTable[0]);
        linesFound = 1;
    }
    for (int line = 1; line < lines && linesFound == line; ++line) {
        t.excludedRootMoves[line - 1] = found[line - 1].moves[0];
        t.excludedRootMoveCount = line;
        // The best line of the last iteration that this one has not found yet leads the search
        // of this line: its first move first, its score the window's centre, against which the
        // root also watches its first move. Otherwise the root would start from the table's
        // move, a line already found and left out, and search every move in a wide window.
        const PvLine* guide = nextLineToFind(report.lines, linesBefore, t);
        const int firstLineScore = t.prevScore;
        if (guide != nullptr) {
            t.prevScore = guide->score;
            plantPrincipalVariation(position, guide->moves);
        }
        swapOrdering(lineOrdering[std::size_t(line - 1)]);
        const int lineScore = t.searchRootWindow(guide == nullptr, t.prevScore);
        swapOrdering(lineOrdering[std::size_t(line - 1)]);
        t.prevScore = firstLineScore;
        if (lineScore == SEARCH_ABORTED) break;
        found[line].score = lineScore;
        copyLine(found[line].moves, t.pvTable[0]);
        ++linesFound;
    }
    t.excludedRootMoveCount = 0;
    const bool complete = linesFound == lines;
    if (lines > 1 && linesFound > 0) {
        // Best first; row 0 holds the first line again, also after an interruption
        if (complete)
            std::stable_sort(found, found + lines,
                             [](const PvLine& a, const PvLine& b) { return a.score > b.score; });
        copyLine(t.pvTable[0], found[0].moves);
        score = found[0].score;
        for (int line = linesFound - 1; line > 0; --line)
            plantPrincipalVariation(position, found[line].moves);
    }
    if (complete) {
        if (lines == 1) {
            report.lines[0].score = score;
            copyLine(report.lines[0].moves, t.pvTable[0]);
        } else {
            std::copy(found, found + lines, report.lines);
        }
        report.lineCount = lines;
    }
    return complete;
}

// A line's ordering is the thread's, kept aside
static_assert(sizeof(SearchManager::LineOrdering::history) == sizeof(SearchThread::historyTable));
static_assert(sizeof(SearchManager::LineOrdering::killers) == sizeof(SearchThread::killerMoves));

void SearchManager::swapOrdering(LineOrdering& ordering) {
    std::swap_ranges(std::begin(ordering.history), std::end(ordering.history), main.historyTable);
    Move* killers = &ordering.killers[0][0];
    std::swap_ranges(killers, killers + sizeof ordering.killers / sizeof(Move),
                     &main.killerMoves[0][0]);
}

// A deep first iteration that gave way before any root move was known: one shallow iteration,
// which nothing interrupts, still finds a move to play.
void SearchManager::fallBack(const Position& position) {
    SearchThread& t = main;
    if (!request.ponder && t.startIteration > 1 && t.pvTable[0][0] == 0) {
        t.iterationDepth = t.startIteration = 1;
        t.searchPositions[0] = position;
        t.setAspirationWindow(-MATE_SCORE, MATE_SCORE);
        t.alphaBetaSearch(t.rootAlpha, t.rootBeta, rootDepthBonus, 0);
    }
    t.rootFilter = 0;
    int32_t elapsed = clockElapsed(searchStart, readClock());
    if (elapsed == 0) elapsed = 1;
    if (request.ponder) {
        ponderDone = 1;
        ponderElapsed = elapsed;
    }
}

// A playing level searches a few lines to a node limit (and a low level to a depth), each
// search afresh: one that went on from the last search's depth would search beyond the limit.
void SearchManager::limitToLevel() {
    level = playingLevel(request.levelElo);
    if (level.nodes == 0) return;
    request.nodes = request.nodes > 0 ? std::min(request.nodes, level.nodes) : level.nodes;
    if (level.depth > 0)
        request.depth = request.depth > 0 ? std::min(request.depth, level.depth) : level.depth;
    request.multiPv = std::max(request.multiPv, level.lines);
    request.freshIterations = 1;
}

// The level's choice among the lines of the last completed iteration, which it plays even where
// an unfinished iteration found another move. The line chosen heads the lines and, when it is not
// the line shown last, is shown as the search's last thinking.
void SearchManager::playAtLevel() {
    if (level.nodes == 0 || report.lineCount <= 1) return;
    // The book's generator, seeded from the clock at start-up: the choices differ from game to game
    const int chosen = chooseLevelLine(report.lines, report.lineCount, level,
                                       [] { return randomUniform(randomSeed); });
    std::rotate(report.lines, report.lines + chosen, report.lines + chosen + 1);
    SearchThread& t = main;
    const bool shownLast = chosen == 0 && t.pvTable[0][0] == report.lines[0].moves[0];
    copyLine(t.pvTable[0], report.lines[0].moves);
    t.prevScore = report.lines[0].score;
    if (!shownLast && request.postThinking) reportLines(report.linesDepth, t.prevScore);
}

// The thinking of completed lines: the first line's score and moves, then the report's lines.
void SearchManager::reportLines(int depth, int score) {
    fillProgress();
    report.depth = depth;
    report.score = score;
    report.bound = 0;
    report.completed = 1;
    report.lineIndex = 0;
    copyLine(report.pv, main.pvTable[0]);
    showThinking();
    report.completed = 0;
}

// A report, its scores as the front end would show them, to the front end; what it shows counts
// as shown. A later line of a multi-line iteration shows with the iteration's lines.
void SearchManager::showThinking() {
    ShownLines trial = shown;
    const Position& root = report.root;
    if (report.completed) {
        for (int i = 0; i < report.lineCount; ++i) {
            const PvLine& line = report.lines[i];
            report.linesShown[i] = trial.shownScore(line.score, 0);
            trial.note(root, report.depth, i + 1, line.score, 0, line.moves);
        }
    } else if (report.lineIndex == 0) {
        report.shown = trial.shownScore(report.score, report.bound);
        trial.note(root, report.depth, 1, report.score, report.bound, report.pv);
        hasLastBest = 1;
        lastBestDepth = report.depth;
        lastBestScore = report.score;
        lastBestBound = report.bound;
        copyLine(lastBestLine, report.pv);
    }
    if (request.frontEnd->thinking(report)) shown = trial;
}

// The lines to show before the move, the move's line heading them with an exact score, when what
// was shown does not already end with one; they count as shown.
void SearchManager::chooseFinalLines() {
    const Move move = report.move;
    report.finalLineCount = 0;
    const bool needed = shown.count == 0 || shown.first[0] != move || shown.firstBound ||
                        (stoppedByFrontEnd && report.interrupted && report.lineCount > 1);
    if (!needed) return;
    int completed = -1;  // the move's line of the last completed iteration
    for (int i = 0; i < report.lineCount && completed < 0; ++i)
        if (report.lines[i].moves[0] == move) completed = i;
    const bool lastReported =
        hasLastBest && lastBestLine[0] == move && lastBestDepth > report.linesDepth;
    int firstScore;
    if (lastReported && (lastBestBound == 0 || completed < 0)) {
        report.finalDepth = lastBestDepth;
        report.finalSource[0] = -1;
        firstScore = lastBestScore;
    } else if (completed >= 0) {
        report.finalDepth = report.linesDepth;
        report.finalSource[0] = completed;
        firstScore = report.lines[completed].score;
    } else {
        report.finalDepth = report.depth;
        report.finalSource[0] = -1;
        firstScore = report.score;
    }
    const Position& root = report.root;
    report.finalScores[0] = shown.shownScore(firstScore, 0);
    shown.note(root, report.finalDepth, 1, firstScore, 0,
               completed >= 0 && report.finalSource[0] == completed ? report.lines[completed].moves
                                                                    : report.pv);
    int count = 1;
    for (int i = 0; i < report.lineCount && report.lineCount > 1; ++i) {
        const PvLine& line = report.lines[i];
        if (line.moves[0] == move) continue;
        report.finalSource[count] = i;
        report.finalScores[count] = shown.shownScore(line.score, 0);
        shown.note(root, report.linesDepth, count + 1, line.score, 0, line.moves);
        ++count;
    }
    report.finalLineCount = count;
}

SearchResult SearchManager::finish() {
    const SearchThread& t = main;
    // A ponder search is done once it returns, also one that found no reply to expect, so that
    // it is not started again at once; the engine's next search, of its own move, has then used
    // its result or not.
    if (request.ponder)
        ponderDone = 1;
    else if (!request.analyse)
        ponderDone = 0;
    report.move = t.pvTable[0][0];
    report.ponder = report.move != 0 ? t.pvTable[0][1] : 0;
    copyLine(report.pv, t.pvTable[0]);
    report.score = t.prevScore;
    report.bound = 0;
    report.depth = lastDepth;
    report.selDepth = t.selDepth;
    report.nodes = nodes();
    report.completed = 0;
    report.lineIndex = 0;
    report.finalLineCount = 0;
    report.ponderOn = 0;
    // The front end lives as long as its search: nothing may reach it after this one
    request.frontEnd = &silent;
    if (!report.fromBook) {
        if (request.postThinking) chooseFinalLines();
        if (report.move != 0)
            report.ponderOn = ponderReplyAfter(report.root, report.move, shown.first);
    }
    return report;
}

void SearchManager::backToStartUp() {
    main.reset();
    ponderDone = 0;
    ponderElapsed = 0;
    ponderExtension = 0;
    lastDepth = 1;
    level = {};
    searchStart = 0;
    allottedTime = maxTime = emergencyTime = 0;
    report = SearchResult();
    request = SearchRequest();
}

void SearchManager::forgetLastSearch() {
    std::fill(main.pvTable[0], main.pvTable[0] + PV_LENGTH, Move(0));
    ponderDone = 0;
    ponderMove = 0;
    ponderElapsed = 0;
}

void resetSearchState(SearchManager& manager) {
    clearHashTables();
    searchAge = 0;
    manager.backToStartUp();
    resetHelpers();
}

int64_t SearchManager::nodesOf(int thread) const {
    return thread == 0 ? main.nodeCount : helperNodesOf(thread);
}
