// The search's fixed numbers: scores, depths, the stack's size and the limits of a search. Every
// file of the search builds on them; none of them changes while the program runs.
#pragma once

// Scores, in evaluation units from the side to move's view.
constexpr int MATE_SCORE = 666666;          // mated at ply p scores p - MATE_SCORE
constexpr int MATE_THRESHOLD = 333333;      // scores beyond it are mates or king captures
constexpr int KING_CAPTURE_SCORE = 333333;  // the side to move can take the enemy king
constexpr int SEARCH_ABORTED = -123456;     // every node returns it once the search is interrupted

// Depths are counted in 1/64 of a ply.
constexpr int ONE_PLY = 64;
// Search parameters, in 1/64 ply; fixed, no command changes them.
constexpr int checkExtension = 48;        // a move that gives check
constexpr int singleReplyExtension = 48;  // the only move generated while in check
constexpr int recaptureExtension = 48;    // a recapture that restores the material balance
constexpr int threatExtension = 48;       // every move of a node that faces a mate threat
constexpr int pawnPushExtension = 48;     // a pawn move to the seventh or eighth rank
constexpr int nullMoveReduction = 128;    // taken from a null move besides its own ply
constexpr int futilityDepth = 192;        // futility reductions only below this depth
constexpr int rootDepthBonus = 48;        // iteration n searches n * 64 - 64 + 48 (1/64 ply)

// The stack: the quiescence search stops at MAX_PLY; the stack holds plies 0..MAX_PLY.
constexpr int MAX_PLY = 64;
constexpr int PV_LENGTH = 68;  // room of one principal-variation row, its terminating 0 included

// Moves between two looks at the clock and the input: reading the clock costs far more than a
// node. Fewer when the clock runs short.
constexpr int CHECK_INTERVAL = 600;
constexpr int SHORT_TIME_CHECK_INTERVAL = 50;

constexpr int MAX_ITERATION = 64;  // the deepest iteration a search reaches
constexpr int MAX_MULTI_PV = 64;   // root lines one search may report
// The budget of a search that only its front end ends (analysis, the benchmark), in hundredths of
// a second: 100 hours.
constexpr int UNLIMITED_BUDGET = 36000000;
// The engine's clock meanwhile, so that it never runs short.
constexpr float UNLIMITED_CLOCK = 1.0e9f;
// The largest number of threads a search may use. A build for a platform with fewer (WebAssembly
// without threads has only the main one) sets FALCONTE_MAX_THREADS, so that the option offers
// no more than it has.
#ifdef FALCONTE_MAX_THREADS
constexpr int MAX_SEARCH_THREADS = FALCONTE_MAX_THREADS;
#else
constexpr int MAX_SEARCH_THREADS = 256;
#endif
