// Turns a position and a time budget into the move to play: book, then iterative deepening by the
// main thread, with the helpers, if any, searching the same root.
#pragma once

#include "board/position.h"
#include "search/quiescence.h"
#include "search/searchControl.h"
#include "search/searchThread.h"

constexpr int MAX_ITERATION = 64;  // the deepest iteration a search reaches
// The budget of a search that only its front end ends (analysis, the benchmark), in hundredths of
// a second: 100 hours.
constexpr int UNLIMITED_BUDGET = 36000000;
constexpr float UNLIMITED_CLOCK =
    1.0e9f;                         // the engine's clock meanwhile, so that it never runs short
constexpr int rootDepthBonus = 48;  // iteration n searches n * 64 - 64 + 48 (1/64 ply)

// ply is the index of the position in keyHistory, normally gamePly. Returns 0 when there is no
// move (no legal move, or a ponder search without an expected reply).
Move rootSearch(Position position, int budget, int ply);

// Drops what the last searches left for the next one: the line of row 0 of pvTable (best move
// and expected reply) and the ponder result (ponderDone, ponderMove, ponderElapsed). For a
// position that was replaced or taken back rather than played on, where they would be answers
// to another position.
void forgetLastSearch();

// The reply the last search expected the opponent to play, or 0 (none, or forgotten).
Move expectedReply();

// The budget of the engine's own move in hundredths of a second, from the game-control clock.
int timeBudget();

// Everything a search leaves for the next one back to its start-up value: both hash tables, the
// killers and the history counters, the last principal variation, the last scores and depth, a
// finished ponder search, the iteration, limits and node counters. The next search of a position
// then counts the same nodes as the first. The front end's flags (pondering, analysis, book, the
// clock) are its own and stay.
void resetSearchState();

// A running search that was started without a time limit goes on under the clock from now, with
// the budget (hundredths) and the ceilings a fresh search of the engine's own move would get from
// timeLeft. Called between nodes, from the front end's poll (a ponder search whose move was
// played).
void searchUnderClock(int budget);
