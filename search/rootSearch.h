// Turns a request into a result: the book, then iterative deepening by the main thread, with the
// helpers, if any, searching the same root. What a search leaves for the next one (the line it
// found, a finished ponder search, the table) is kept here and told through the functions below.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchRequest.h"

// The search the request asks for. Its result's move is 0 when there is none: no legal move, or a
// ponder search without an expected reply.
SearchResult rootSearch(const SearchRequest& request);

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

// Drops what the last searches left for the next one: their line (best move and expected reply)
// and the ponder result. For a position that was replaced or taken back rather than played on,
// where they would be answers to another position.
void forgetLastSearch();

// The reply the last search expected the opponent to play, or 0 (none, or forgotten).
Move expectedReply();

// What the last ponder search left: done while its result waits for the engine's next move, and
// the reply it expected (0 when it found none to expect).
struct PonderOutcome {
    int done;
    Move reply;
};
PonderOutcome lastPonderSearch();
// The front end that ponders keeps done up to date: 1 once a ponder search has returned (also one
// that found no reply to expect, so that it is not started again at once), 0 once the engine's
// move has been played, whether or not it used the result.
void setPonderDone(int done);

// Everything a search leaves for the next one back to its start-up value: both hash tables, the
// killers and the history counters, the last principal variation, the last scores and depth, a
// finished ponder search, the iteration, limits and node counters. The next search of a position
// then counts the same nodes as the first.
void resetSearchState();

// A running search that was started without a time limit goes on under the clock from now, with
// the budget (hundredths) and the ceilings a fresh search of the engine's own move would get from
// the clock. Called between nodes, from the front end's poll (a ponder search whose move was
// played).
void searchUnderClock(const SearchClock& clock, int budget);

// The nodes of the running or last search over every thread, and of one thread (0 the main
// thread, then the helpers).
int64_t searchedNodes();
int64_t searchedNodesOf(int thread);
