// The xboard/console front end's side of the search seam: thinking lines in the form interfaces
// show as the engine's thinking, the fail marks, the expected reply, and input polling.
#pragma once

#include <cstdint>

#include "search/searchControl.h"

// One thinking line: score in evaluation units from the root side's view, start the clock
// reading when the search began, the variation from pvTable row 0.
void printThinking(int score, int32_t start, int64_t nodes, int iteration);

// Non-blocking and consuming nothing: non-zero when a word (or the end of input) is waiting for
// the main loop. Always 0 in console play while no ponder or analysis search runs: the engine's
// own move is never interrupted by typing.
int inputPending();

// What the xboard/console program installs as the search's front end.
extern const FrontEnd xboardFrontEnd;
