// The xboard/console front end's side of the search seam: the requests of the searches it starts,
// thinking lines in the form interfaces show as the engine's thinking, the fail marks, the
// expected reply, and input polling.
#pragma once

#include "search/searchRequest.h"

// A search of the current game position with the program's flags and clock: the budget in
// hundredths, the books as they stand, thinking output as "post" set it, this front end.
SearchRequest xboardSearchRequest(int budget);

// One thinking line of a report: its iteration, its score in evaluation units from the root
// side's view, the time since the search began, the nodes and the variation from its root.
void printThinking(const SearchResult& report);

// Non-blocking and consuming nothing: non-zero when a word (or the end of input) is waiting for
// the main loop. Always 0 in console play while no ponder or analysis search runs: the engine's
// own move is never interrupted by typing.
int inputPending();

// What the xboard/console program gives its searches as their front end.
extern const FrontEnd xboardFrontEnd;
