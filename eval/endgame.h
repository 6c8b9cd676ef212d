// Special rules of the endgame phase: a gradient towards mate against a lone king, material that
// cannot win scored as a draw, a lone minor piece against pawns marked down.
#pragma once

#include "board/position.h"

// The larger of the file difference and the square-number difference divided by 8.
int roughDistance(int a, int b);
// Tries the rules in order; 1 with the final white-relative value in value when one applies,
// else 0. base is the material and tempo score from white's view.
int evaluateEndgame(const Position& position, int base, int& value);
