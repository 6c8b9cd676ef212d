// The main search: negamax alpha-beta with principal-variation search, the transposition table,
// null move with mate-threat detection, internal iterative deepening, fractional extensions,
// futility reductions, killers and history. Depth is counted in 1/64 of a ply.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchControl.h"

constexpr int ONE_PLY = 64;
constexpr int MATE_SCORE = 666666;       // mated at ply p scores p - MATE_SCORE
constexpr int MATE_THRESHOLD = 333333;   // scores beyond it are mates or king captures
constexpr int SEARCH_ABORTED = -123456;  // every node returns it once the search is interrupted

// Search parameters, in 1/64 ply; fixed, no command changes them.
constexpr int checkExtension = 48;        // a move that gives check
constexpr int singleReplyExtension = 48;  // the only move generated while in check
constexpr int recaptureExtension = 48;    // a recapture that restores the material balance
constexpr int threatExtension = 48;       // every move of a node that faces a mate threat
constexpr int pawnPushExtension = 48;     // a pawn move to the seventh or eighth rank
constexpr int nullMoveReduction = 128;    // taken from a null move besides its own ply
constexpr int futilityDepth = 192;        // futility reductions only below this depth

// Moves between two looks at the clock and the input: reading the clock costs far more than a
// node. Fewer when the clock runs short.
constexpr int CHECK_INTERVAL = 600;
constexpr int SHORT_TIME_CHECK_INTERVAL = 50;

// Whether a null move may be tried at this node (before the reduction-dependent tests).
int nullMoveAllowed(const Position& position, int ply, int beta, int nullMoveUseful);
