#include "search/rootSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "book/book.h"
#include "eval/evaluate.h"
#include "protocol/moveText.h"
#include "search/alphaBeta.h"
#include "search/clock.h"
#include "search/hashTables.h"
#include "search/moveOrdering.h"
#include "search/quiescence.h"
#include "search/searchControl.h"

int lastDepth = 1;
int prevScore = 0;
int prevPrevScore = 0;
int ponderElapsed = 0;

namespace {

constexpr int MAX_ITERATION = 64;
constexpr int ASPIRATION = 25;

// Every move of the principal variation goes into the table, so that the next iteration finds
// the line first at each of its nodes.
void plantPrincipalVariation(Position position) {
    for (int i = 0; i < PV_LENGTH && pvTable[0][i] != 0; ++i) {
        Move move = pvTable[0][i];
        if (!isGeneratedMove(position, move)) break;
        storePvMove(position.key, move);
        if (!makeMove(position, move)) break;
    }
}

// The window of the next root call after a result outside the current one.
void setAspirationWindow(int alpha, int beta) {
    rootAlpha = alpha;
    rootBeta = beta;
}

}  // namespace

int timeBudget() {
    const int spread = ponderEnabled ? 30 : 40;
    if (movesToGo == 0 && !xboardMode) return int(timeLeft);
    int budget;
    if (movesToGo != 0 && movesToGo < spread)
        budget = int(timeLeft / float(movesToGo + 1));
    else
        budget = int(timeLeft / float(spread));
    if (600.0f * float(increment) < timeLeft)
        budget += 100 * increment;
    else if (300.0f * float(increment) < timeLeft)
        budget += 50 * increment;
    if (float(budget) > timeLeft * 0.5f && (movesToGo != 0 || xboardMode))
        budget = int(timeLeft * 0.5f);
    return budget;
}

Move rootSearch(Position position, int budget, int ply) {
    // The search writes one key per ply past the root into the game's key history
    ensureKeyHistory(ply + MAX_PLY + 2);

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
    if (startIteration < 2) startIteration = 1;
    nodeCount = 0;
    nodesSinceCheck = 0;
    checkInterval = 600;
    if (searchAge > 100 || searchAge < 0) searchAge = 1;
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
        if (++bookMisses >= 3) bookEnabled = 0;
    }

    // Reuse of a finished ponder search, or a fresh search
    bool continuePonder = false;
    if (ponderDone) {
        const int ponderBudget = budget << ponderExtension;
        const bool expectedPlayed = position.lastMove == ponderMove && pvTable[0][0] != 0 &&
                                    isGeneratedMove(position, pvTable[0][0]);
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
    maxTime = int(std::min(float(budget) * 4.0f, timeLeft / 6.0f));
    if (!analyseMode) {
        if (maxTime < allottedTime) allottedTime = maxTime;
        if (timeLeft < 500) {
            startIteration = 1;
            checkInterval = 50;
        }
    }
    // A third of the clock at most, however long the first iteration would take
    emergencyTime = analyseMode || pondering ? 0 : std::max(int(timeLeft / 3.0f), 1);
    searchStart = readClock();
    lastDepth = 1;

    // Results under another game phase (other piece-square tables) must not mix with these
    xorKey(position.key, phaseKeys[gamePhase]);
    std::fill(historyTable, historyTable + 64 * 64, 0);

    // Iterations
    const int lastIteration =
        iterationLimit > 0 ? std::min(iterationLimit, MAX_ITERATION) : MAX_ITERATION;
    for (iterationDepth = startIteration; iterationDepth <= lastIteration; ++iterationDepth) {
        searchPositions[0] = position;
        ++nodeCount;
        if (iterationDepth == startIteration)
            setAspirationWindow(-MATE_SCORE, MATE_SCORE);
        else
            // Both styles use the same narrow window; a failure widens it below
            setAspirationWindow(prevScore - ASPIRATION, prevScore + ASPIRATION);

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

        // Also after an interruption: the line found so far leads the next search
        plantPrincipalVariation(position);
        if (postThinking && score != SEARCH_ABORTED)
            frontEnd.thinking({score, searchStart, nodeCount, iterationDepth, 0, 1});
        if (score == SEARCH_ABORTED || frontEnd.stopRequested()) break;
        prevPrevScore = prevScore;
        prevScore = score;
        lastDepth = iterationDepth;
        if ((score > MATE_THRESHOLD || score < -MATE_THRESHOLD) && iterationDepth > 2) break;
    }

    // A deep first iteration that gave way before any root move was known: one shallow
    // iteration, which nothing interrupts, still finds a move to play
    if (!pondering && startIteration > 1 && pvTable[0][0] == 0) {
        iterationDepth = startIteration = 1;
        searchPositions[0] = position;
        setAspirationWindow(-MATE_SCORE, MATE_SCORE);
        alphaBetaSearch(rootAlpha, rootBeta, rootDepthBonus, 0);
    }

    // End
    int32_t elapsed = int32_t(uint32_t(readClock()) - uint32_t(searchStart));
    if (elapsed == 0) elapsed = 1;
    if (pondering) {
        ponderDone = 1;
        ponderElapsed = elapsed;
    }
    return pvTable[0][0];
}

void resetSearchState() {
    clearHashTables();
    std::memset(killerMoves, 0, sizeof killerMoves);
    std::memset(historyTable, 0, sizeof historyTable);
    std::memset(pvTable, 0, sizeof pvTable);
    prevScore = 0;
    prevPrevScore = 0;
    searchAge = 0;
    lastDepth = 1;
    ponderDone = 0;
    ponderElapsed = 0;
}

void searchUnderClock(int budget) {
    // The limits a fresh search of the engine's own move gets (set-up above), counted from now.
    allottedTime = budget;
    maxTime = int(std::min(float(budget) * 4.0f, timeLeft / 6.0f));
    if (maxTime < allottedTime) allottedTime = maxTime;
    if (timeLeft < 500) checkInterval = 50;
    emergencyTime = std::max(int(timeLeft / 3.0f), 1);
    searchStart = readClock();
}
