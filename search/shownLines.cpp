#include "search/shownLines.h"

#include <algorithm>

#include "search/tableLines.h"

ShownScore ShownLines::shownScore(int score, int bound) const {
    const int limit = atTableLimit(score);
    if (limit > 0) return {knownMate > 0 ? knownMate : hasLastExact ? lastExact : 0, 1};
    if (limit < 0) return {knownMate < 0 ? knownMate : hasLastExact ? lastExact : 0, -1};
    return {score, bound};
}

void ShownLines::note(const Position& root, int depth, int number, int score, int bound,
                      const Move* moves) {
    ++count;
    if (number == 1) {
        std::copy(moves, moves + PV_LENGTH, first);
        first[PV_LENGTH - 1] = 0;
        extendFromTable(root, first, std::max(depth, 2));
        firstBound = bound != 0 || atTableLimit(score) != 0;
    }
    const int mate = score > MATE_THRESHOLD || score < -MATE_THRESHOLD;
    if (mate && bound == 0) knownMate = score;
    if (!mate && bound == 0 && number == 1 && atTableLimit(score) == 0) {
        lastExact = score;
        hasLastExact = 1;
    }
}
