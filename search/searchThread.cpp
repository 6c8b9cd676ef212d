// The worker's root: one root call in an aspiration window, a helper's own iterations, and the
// worker back to its start-up state.
#include "search/searchThread.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int ASPIRATION = 25;  // half width of the window around the last score

}  // namespace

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

void SearchThread::helperSearch() {
    // Half the helpers start one iteration deeper than the main thread, the others two: they
    // then search other trees than the main thread and each other, and their results reach the
    // main thread's next iterations through the table.
    const Position root = searchPositions[0];
    const int first = std::min(startIteration + 1 + (threadIndex - 1) % 2, MAX_ITERATION);
    for (iterationDepth = first; iterationDepth <= lastIteration; ++iterationDepth) {
        searchPositions[0] = root;
        ++nodeCount;
        selDepth = 0;
        const int score = searchRootWindow(iterationDepth == first, prevScore);
        if (score == SEARCH_ABORTED || stopFlag->load(std::memory_order_relaxed)) break;
        prevScore = score;
    }
    publishedNodes.store(nodeCount, std::memory_order_relaxed);
}

void SearchThread::reset() {
    std::memset(killerMoves, 0, sizeof killerMoves);
    std::memset(historyTable, 0, sizeof historyTable);
    std::memset(pvTable, 0, sizeof pvTable);
    prevScore = 0;
    // The iteration and its window, the limits and the counters: the root search sets them all
    // again, but a caller of the inner searches finds them as at start-up.
    rootAlpha = -MATE_SCORE;
    rootBeta = MATE_SCORE;
    iterationDepth = startIteration = 1;
    checkInterval = CHECK_INTERVAL;
    rootFilter = 0;
    lastIteration = MAX_ITERATION;
    nodeBudget = nullptr;
    chargedNodes = 0;
    searchMoves.clear();
    excludedRootMoveCount = 0;
    selDepth = 0;
    historyBase = 0;
    nodeCount = 0;
    nodesSinceCheck = 0;
    publishedNodes.store(0, std::memory_order_relaxed);
}
