// The quiescence search: captures and promotions below the main search's horizon (the search is
// a member of SearchThread).
#pragma once

#include <cstdint>

#include "board/position.h"

constexpr int MAX_PLY = 64;    // the quiescence search stops here; the stack holds plies 0..64
constexpr int PV_LENGTH = 68;  // room of one pvTable row, its terminating 0 included
constexpr int KING_CAPTURE_SCORE = 333333;  // the side to move can take the enemy king
