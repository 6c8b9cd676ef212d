// What a front end has shown of one search, as it told the search, and how the search's scores are
// to be shown: a search's last word on its move must be an exact score for that move, a reply to
// ponder on must continue the line shown, and a score no position is worth must never be shown.
#pragma once

#include "board/position.h"
#include "search/searchConstants.h"
#include "search/searchRequest.h"

class ShownLines {
public:
    // The score as a front end shows it. A mate too long for the table's 16-bit scores comes
    // back as a bound at their limit: it is shown as the mate this search has shown on that
    // side, else as the last exact score of a first line, as the bound on its side.
    ShownScore shownScore(int score, int bound) const;

    // A line shown: the number-th (1 the first) of the search from root, its iteration, the
    // score and bound as the search found them, and its moves. The first line is kept as shown,
    // filled out from the table up to its depth.
    void note(const Position& root, int depth, int number, int score, int bound, const Move* moves);

    // Lines shown with a score, the first line as last shown and whether its score was a bound
    // (also one at the table's limit), which must not be the last word on the move.
    int count = 0;
    Move first[PV_LENGTH] = {};
    int firstBound = 0;

private:
    int knownMate = 0;  // the last exact mate score shown
    int lastExact = 0;  // the last exact score of a first line short of the table's limit
    int hasLastExact = 0;
};
