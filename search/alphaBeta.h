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

// Search control state: written by the root search, read by every node.
extern int rootAlpha;  // window of the current root call
extern int rootBeta;
extern int iterationDepth;   // the current iteration, 1..64
extern int startIteration;   // the first iteration of the current root search
extern int32_t searchStart;  // clock reading when the root search began, hundredths
extern int allottedTime;     // hundredths this search may use; the root may double it
extern int maxTime;          // ceiling below which allottedTime may still be doubled
extern int checkInterval;    // moves between two clock checks
extern int failMark;         // 1 while a root fail high is reported, -1 a fail low, else 0
extern int ponderExtension;  // 0..2: times a ponder search asked for more time
extern int historyBase;      // index in keyHistory of the root position
extern int iterationLimit;   // last iteration to run, 0 = none; only the probe tool sets it
// Hundredths after which even a deep first iteration of the engine's own search gives way, so
// that one move never eats the clock's reserve; 0 = none.
extern int emergencyTime;
// The root filter: while rootFilter is 1 the root's move loop skips the moves outside
// searchMoves and the best moves of the lines already found in this iteration, the first
// excludedRootMoveCount of excludedRootMoves (so that count is also the index of the line being
// searched). While it is 0 the root searches every move, and nothing else is looked at.
extern int rootFilter;
extern Move excludedRootMoves[MAX_MULTI_PV];
extern int excludedRootMoveCount;

// Searches searchPositions[ply]; returns a fail-soft score from the side to move's view or
// SEARCH_ABORTED. On return pvTable[ply] holds the best line found (empty when none raised alpha).
int alphaBetaSearch(int alpha, int beta, int depth, int ply);

// Whether a null move may be tried at this node (before the reduction-dependent tests).
int nullMoveAllowed(const Position& position, int ply, int beta, int nullMoveUseful);

// The depth a move from searchPositions[ply] to searchPositions[ply + 1] is searched with after
// its extensions (depth is the node's); marks searchPositions[ply + 1].extended. listCount is
// the number of moves generated at the node, threat its mate-threat flag.
int extendedDepth(int depth, int ply, Move move, int listCount, int threat);
