// One line of search information per call, in the form interfaces show as the engine's thinking.
#pragma once

#include <cstdint>

// score in evaluation units from the root side's view; start is the clock reading when the search
// began. Prints "++" or "--" instead while failMark reports a root fail high or fail low.
void printThinking(int score, int32_t start, int64_t nodes, int iteration);
