#include "search/rootSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "book/book.h"
#include "eval/evaluate.h"
#include "search/alphaBeta.h"
#include "search/hashTables.h"
#include "search/moveOrdering.h"
#include "search/quiescence.h"
#include "search/searchControl.h"
#include "search/searchThread.h"
#include "system/clock.h"

namespace {

constexpr int ASPIRATION = 25;          // half width of the window around the last score
constexpr int MATE_STOP_ITERATION = 3;  // a mate found ends the iterations from this one on
constexpr int BOOK_MISS_LIMIT = 3;      // searches without a book move before it is left
constexpr int MAX_SEARCH_AGE = 100;     // the age starts again from 1 beyond this

// Time budget of a move: the clock spread over a number of moves (fewer when pondering saves
// time on the opponent's clock), the increment added whole while the clock holds six of them and
// half while it holds three, and never more than half the clock.
constexpr int SPREAD_MOVES = 40;
constexpr int SPREAD_MOVES_PONDERING = 30;
constexpr double WHOLE_INCREMENT_CLOCK = 6.0;  // increments the clock holds
constexpr double HALF_INCREMENT_CLOCK = 3.0;
constexpr float MAX_BUDGET_SHARE = 0.5f;
// The time of a falling search may be doubled up to four budgets, never beyond a sixth of the
// clock; below SHORT_CLOCK hundredths a search starts from the first iteration and looks at the
// clock more often; a deep first iteration gives way after a third of the clock.
constexpr float MAX_TIME_FACTOR = 4.0f;
constexpr float MAX_TIME_CLOCK_DIVISOR = 6.0f;
constexpr int SHORT_CLOCK = 500;
constexpr float EMERGENCY_CLOCK_DIVISOR = 3.0f;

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
int rootLineCount(const Position& position) {
    if (multiPv <= 1) return 1;
    MoveList list;
    generateMoves(position, list);
    int allowed = 0;
    for (int i = 0; i < list.count; ++i) {
        const Move move = list.entries[i].move;
        if (isLegalMove(position, move) &&
            (searchMoves.empty() ||
             std::find(searchMoves.begin(), searchMoves.end(), move) != searchMoves.end()))
            ++allowed;
    }
    return std::clamp(std::min(multiPv, allowed), 1, MAX_MULTI_PV);
}

void copyLine(Move* to, const Move* from) { std::copy(from, from + PV_LENGTH, to); }

}  // namespace

// The window of the next root call after a result outside the current one.
void SearchThread::setAspirationWindow(int alpha, int beta) {
    rootAlpha = alpha;
    rootBeta = beta;
}

int SearchThread::searchRootWindow(bool fullWindow, int center) {
    if (fullWindow)
        setAspirationWindow(-MATE_SCORE, MATE_SCORE);
    else
        // Both styles use the same narrow window; a failure widens it below
        setAspirationWindow(center - ASPIRATION, center + ASPIRATION);

    int score = SEARCH_ABORTED;
    for (int tries = 2;; --tries) {
        score = alphaBetaSearch(rootAlpha, rootBeta,
                                iterationDepth * ONE_PLY - ONE_PLY + rootDepthBonus, 0);
        if (score == SEARCH_ABORTED) break;
        if (score <= rootAlpha) {
            if (tries == 0) break;
            if (tries == 2)
                setAspirationWindow(-MATE_SCORE, rootAlpha + 1);
            else
                setAspirationWindow(-MATE_SCORE, MATE_SCORE);
        } else if (score >= rootBeta) {
            if (tries == 0) break;
            if (tries == 2)
                setAspirationWindow(rootBeta - 1, MATE_SCORE);
            else
                setAspirationWindow(-MATE_SCORE, MATE_SCORE);
        } else {
            break;
        }
    }
    return score;
}

void forgetLastSearch() {
    std::fill(mainSearch.pvTable[0], mainSearch.pvTable[0] + PV_LENGTH, Move(0));
    ponderDone = 0;
    ponderMove = 0;
    mainSearch.ponderElapsed = 0;
}

Move expectedReply() { return mainSearch.pvTable[0][1]; }

int timeBudget() {
    const int spread = ponderEnabled ? SPREAD_MOVES_PONDERING : SPREAD_MOVES;
    if (movesToGo == 0 && !xboardMode) return int(timeLeft);
    int budget;
    if (movesToGo != 0 && movesToGo < spread)
        budget = int(timeLeft / float(movesToGo + 1));
    else
        budget = int(timeLeft / float(spread));
    // The products are rounded to float as the clock is: for a whole-second increment the
    // comparisons and the bonus are exactly those of an increment counted in seconds.
    if (float(WHOLE_INCREMENT_CLOCK * increment) < timeLeft)
        budget += int(increment);
    else if (float(HALF_INCREMENT_CLOCK * increment) < timeLeft)
        budget += int(increment / 2);
    if (float(budget) > timeLeft * MAX_BUDGET_SHARE && (movesToGo != 0 || xboardMode))
        budget = int(timeLeft * MAX_BUDGET_SHARE);
    return budget;
}

Move rootSearch(Position position, int budget, int ply) {
    return mainSearch.rootSearch(position, budget, ply);
}

Move SearchThread::rootSearch(Position position, int budget, int ply) {
    // The search writes one key per ply past the root (and a ponder search its root's) into its
    // own copy of the game's history. What it wrote there goes back into the game's on the way
    // out, which is then as it has always been after a search.
    ensureKeyHistory(ply + MAX_PLY + 2);
    keyHistory = ::keyHistory;
    struct WrittenBack {
        const std::vector<HashKey>& from;
        int first;
        ~WrittenBack() {
            std::copy(from.begin() + first, from.end(), ::keyHistory.begin() + first);
        }
    } writtenBack{keyHistory, ply};

    // Set-up
    historyBase = ply;
    const Move lastBest = pvTable[0][0];
    const Move lastReply = pvTable[0][1];
    if (lastBest != 0 && lastBest == position.lastMove)
        startIteration = lastDepth - 1;  // a ponder search right after the engine's own move
    else if (lastReply != 0 && lastReply == position.lastMove && ponderDone == 0)
        startIteration = lastDepth - 2;  // the opponent played the expected reply
    else
        startIteration = 1;
    if (startIteration < 2 || freshIterations) startIteration = 1;
    nodeCount = 0;
    nodesSinceCheck = 0;
    checkInterval = CHECK_INTERVAL;
    if (searchAge > MAX_SEARCH_AGE || searchAge < 0) searchAge = 1;
    ++searchAge;

    // Pondering: search the position after the reply the last search expected
    if (pondering) {
        Move expected = lastReply;
        if (expected == 0 && bookEnabled) expected = probeBook(position);
        if (!isGeneratedMove(position, expected)) expected = 0;
        ponderMove = expected;
        Position afterReply = position;
        if (expected == 0 || !makeMove(afterReply, expected)) {
            ponderElapsed = 0;
            return 0;
        }
        frontEnd.ponderReply(position, expected);
        position = afterReply;
        keyHistory[historyBase] = position.key;
        ponderExtension = 0;
    }

    setGamePhase(position);

    // Book
    if (bookEnabled && !pondering) {
        Move bookMove = probeBook(position);
        if (bookMove != 0) {
            pvTable[0][0] = bookMove;
            pvTable[0][1] = 0;
            return bookMove;
        }
        if (++bookMisses >= BOOK_MISS_LIMIT) bookEnabled = 0;
    }

    // Reuse of a finished ponder search, or a fresh search
    bool continuePonder = false;
    if (ponderDone) {
        const int ponderBudget = budget << ponderExtension;
        // The answer found while pondering is played only when this position allows it.
        const bool expectedPlayed = position.lastMove == ponderMove && pvTable[0][0] != 0 &&
                                    isLegalMove(position, pvTable[0][0]);
        if (ponderElapsed >= ponderBudget) {
            if (expectedPlayed) {
                // The ponder search has already thought long enough
                std::fflush(stdout);
                return pvTable[0][0];
            }
        } else if (expectedPlayed) {
            startIteration = std::max(lastDepth - 1, 1);
            --searchAge;  // the ponder search's entries count as current
            std::fflush(stdout);
            allottedTime = ponderBudget - ponderElapsed;
            continuePonder = true;
        }
    }
    if (!continuePonder) {
        pvTable[0][0] = 0;
        allottedTime = budget;
    }
    ponderDone = 0;
    ponderElapsed = 0;

    // Time
    maxTime = int(std::min(float(budget) * MAX_TIME_FACTOR, timeLeft / MAX_TIME_CLOCK_DIVISOR));
    if (!analyseMode) {
        if (maxTime < allottedTime) allottedTime = maxTime;
        if (timeLeft < SHORT_CLOCK) {
            startIteration = 1;
            checkInterval = SHORT_TIME_CHECK_INTERVAL;
        }
    }
    // However long the first iteration would take
    emergencyTime =
        analyseMode || pondering ? 0 : std::max(int(timeLeft / EMERGENCY_CLOCK_DIVISOR), 1);
    searchStart = readClock();
    lastDepth = 1;

    // Results under another game phase (other piece-square tables) must not mix with these
    xorKey(position.key, phaseKeys[gamePhase]);
    std::fill(historyTable, historyTable + 64 * 64, 0);

    // Iterations. With several lines, line k is searched with the best moves of lines 1..k-1 left
    // out of the root; with one line and no restriction the root filter stays off.
    const int lines = rootLineCount(position);
    rootFilter = lines > 1 || !searchMoves.empty();
    excludedRootMoveCount = 0;
    searchPositions[0] = position;
    startHelpers();
    int linesBefore = 0;  // lines of the last completed iteration
    const int lastIteration =
        iterationLimit > 0 ? std::min(iterationLimit, MAX_ITERATION) : MAX_ITERATION;
    for (iterationDepth = startIteration; iterationDepth <= lastIteration; ++iterationDepth) {
        searchPositions[0] = position;
        ++nodeCount;
        selDepth = 0;
        int score = searchRootWindow(iterationDepth == startIteration, prevScore);
        int linesFound = 0;
        if (score != SEARCH_ABORTED) {
            found[0].score = score;
            copyLine(found[0].moves, pvTable[0]);
            linesFound = 1;
        }
        for (int line = 1; line < lines && linesFound == line; ++line) {
            excludedRootMoves[line - 1] = found[line - 1].moves[0];
            excludedRootMoveCount = line;
            // The root watches its first move against the line's own last score, not line 1's
            const int firstLineScore = prevScore;
            const bool known = line < linesBefore;
            if (known) prevScore = multiPvLines[line].score;
            const int lineScore = searchRootWindow(!known, prevScore);
            prevScore = firstLineScore;
            if (lineScore == SEARCH_ABORTED) break;
            found[line].score = lineScore;
            copyLine(found[line].moves, pvTable[0]);
            ++linesFound;
        }
        excludedRootMoveCount = 0;
        const bool complete = linesFound == lines;
        if (lines > 1 && linesFound > 0) {
            // Best first; row 0 holds the first line again, also after an interruption
            if (complete)
                std::stable_sort(found, found + lines, [](const PvLine& a, const PvLine& b) {
                    return a.score > b.score;
                });
            copyLine(pvTable[0], found[0].moves);
            score = found[0].score;
            for (int line = linesFound - 1; line > 0; --line)
                plantPrincipalVariation(position, found[line].moves);
        }
        if (complete) {
            if (lines == 1) {
                multiPvLines[0].score = score;
                copyLine(multiPvLines[0].moves, pvTable[0]);
            } else {
                std::copy(found, found + lines, multiPvLines);
            }
            multiPvCount = lines;
        }

        // Also after an interruption: the line found so far leads the next search; planted last,
        // the first line's move is the root's move in the table
        plantPrincipalVariation(position, pvTable[0]);
        if (postThinking && complete)
            frontEnd.thinking({score, searchStart, searchedNodes(), iterationDepth, 0, 1});
        if (!complete || frontEnd.stopRequested()) break;
        prevScore = score;
        lastDepth = iterationDepth;
        linesBefore = lines;
        if ((score > MATE_THRESHOLD || score < -MATE_THRESHOLD) &&
            iterationDepth >= MATE_STOP_ITERATION)
            break;
    }
    stopHelpers();

    // A deep first iteration that gave way before any root move was known: one shallow
    // iteration, which nothing interrupts, still finds a move to play
    if (!pondering && startIteration > 1 && pvTable[0][0] == 0) {
        iterationDepth = startIteration = 1;
        searchPositions[0] = position;
        setAspirationWindow(-MATE_SCORE, MATE_SCORE);
        alphaBetaSearch(rootAlpha, rootBeta, rootDepthBonus, 0);
    }
    rootFilter = 0;

    // End
    int32_t elapsed = clockElapsed(searchStart, readClock());
    if (elapsed == 0) elapsed = 1;
    if (pondering) {
        ponderDone = 1;
        ponderElapsed = elapsed;
    }
    return pvTable[0][0];
}

void SearchThread::reset() {
    hashMove = 0;
    std::memset(killerMoves, 0, sizeof killerMoves);
    std::memset(historyTable, 0, sizeof historyTable);
    std::memset(pvTable, 0, sizeof pvTable);
    prevScore = 0;
    lastDepth = 1;
    ponderElapsed = 0;
    ponderExtension = 0;
    // The iteration and its window, the limits and the counters: rootSearch sets them all
    // again, but a caller of the inner searches finds them as at start-up.
    rootAlpha = -MATE_SCORE;
    rootBeta = MATE_SCORE;
    iterationDepth = startIteration = 1;
    iterationLimit = 0;
    searchStart = 0;
    allottedTime = maxTime = emergencyTime = 0;
    checkInterval = CHECK_INTERVAL;
    failMark = 0;
    rootFilter = 0;
    excludedRootMoveCount = 0;
    multiPvCount = 0;
    selDepth = 0;
    historyBase = 0;
    nodeCount = 0;
    nodesSinceCheck = 0;
    publishedNodes.store(0, std::memory_order_relaxed);
}

void resetSearchState() {
    clearHashTables();
    searchAge = 0;
    ponderDone = 0;
    resetSearchThreads();
}

void searchUnderClock(int budget) {
    // The limits a fresh search of the engine's own move gets (set-up above), counted from now.
    SearchThread& t = mainSearch;
    t.allottedTime = budget;
    t.maxTime = int(std::min(float(budget) * MAX_TIME_FACTOR, timeLeft / MAX_TIME_CLOCK_DIVISOR));
    if (t.maxTime < t.allottedTime) t.allottedTime = t.maxTime;
    if (timeLeft < SHORT_CLOCK) t.checkInterval = SHORT_TIME_CHECK_INTERVAL;
    t.emergencyTime = std::max(int(timeLeft / EMERGENCY_CLOCK_DIVISOR), 1);
    t.searchStart = readClock();
}
