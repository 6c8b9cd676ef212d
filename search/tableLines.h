// What the table tells of a search's results beyond the result itself: lines made longer from it,
// the reply to ponder on, and the scores the table could keep only as bounds.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchRequest.h"

// The line from root made longer, up to length moves, by the moves the table holds after it (as
// the last search stored them), while they are legal and lead to no position the line has
// passed through; a move of the line that is not legal ends it there. Returns its length. For
// showing a line that an iteration cut short; the search's own results are unchanged.
int extendFromTable(const Position& root, Move* line, int length);

// The reply to ponder on after move from root: the line's second move when the line starts with
// move and the reply is legal, else the table's reply, else the reply a one-ply look finds best
// for the opponent; 0 when the opponent has no legal reply (or move is not legal).
Move ponderReplyAfter(const Position& root, Move move, const Move* line);

// A score the table could keep only as a bound at its limit: above it 1, below it -1, else 0. A
// search reports such a score where the truth is a mate too long for the table's scores.
int atTableLimit(int score);
