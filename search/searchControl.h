// What the front end that drives the search (the xboard/console game control, or another
// protocol) decides for it, and the one seam through which the search talks back. The search
// includes no front-end header: a front end sets these values before it calls rootSearch and
// installs its FrontEnd once at start-up.
#pragma once

#include <cstdint>
#include <vector>

#include "board/position.h"

// The flags the search reads.
extern int pondering;      // 1 while a ponder search runs
extern int ponderDone;     // a ponder search has finished for the current position
extern Move ponderMove;    // the opponent move the last ponder search predicted
extern int analyseMode;    // a search that only the front end can stop
extern int postThinking;   // thinking output on
extern int ponderEnabled;  // thinking on the opponent's time allowed (the budget spreads less)
extern int xboardMode;     // a GUI drives the program (the budget keeps a reserve)
extern int bookEnabled;    // the opening books are consulted
extern int bookMisses;     // searches in this game without a book move

// The engine's clock.
extern float timeLeft;    // hundredths of a second
extern int movesToGo;     // moves before the next time control; 0 = the rest of the game
extern double increment;  // hundredths of a second added to the engine's clock per move; a
                          // double, so that every whole-second increment is exact in it

// What the front end asks of the root. Without them (1, empty, 0) a search is the plain search
// of the engine's own move.
constexpr int MAX_MULTI_PV = 64;
extern int multiPv;                    // 1..MAX_MULTI_PV root moves reported each iteration
extern std::vector<Move> searchMoves;  // the root moves the search may choose; empty = all
// 1: the search starts from the first iteration even where the position continues the last
// search's line (whose moves still come first through the table); 0: it starts deeper there.
extern int freshIterations;

// The repetition history: entry p holds the key of the position in which the move of ply p is
// made. The front end writes the game's entries; the search writes one per ply beyond its root.
extern std::vector<HashKey> keyHistory;
// Grows keyHistory so that entry lastIndex exists.
void ensureKeyHistory(int lastIndex);

// One report of the root: a new best move, a completed iteration, or a root move that failed
// outside the window. The line is pvTable row 0.
struct SearchReport {
    int score;      // evaluation units, from the root side's view
    int32_t start;  // clock reading when the search began
    int64_t nodes;
    int iteration;
    int bound;  // 1: a fail high (score is a lower bound), -1: a fail low (an upper bound), 0:
                // exact
    int completed = 0;  // 1: the report of a completed iteration, 0: one made within it
};

// How the search reports to its front end and learns that it must give way. Every member is set;
// the search calls them from its own thread, between nodes.
struct FrontEnd {
    // Called only while postThinking is on.
    void (*thinking)(const SearchReport& report);
    // A ponder search starts on the reply it expects the opponent to play in position.
    void (*ponderReply)(const Position& position, Move reply);
    // Non-zero when the search must return at once (the front end has input waiting).
    int (*stopRequested)();
    // Asked instead of stopRequested during the first iteration of a search outside pondering,
    // which otherwise runs to its end so that there is a move to play. A front end that can
    // answer input without stopping the search looks at it here too; one that returns non-zero
    // must itself make sure that a move is known by then (a root move in pvTable row 0).
    int (*stopRequestedInFirstIteration)();
    // A root move is about to be searched, the number-th of its root call (from 1).
    void (*rootMove)(Move move, int number);
};

// The front end in charge; until one is installed the search reports nothing and never stops
// early.
extern FrontEnd frontEnd;
// The front end that reports nothing and never stops a search (tools, tests).
extern const FrontEnd silentFrontEnd;
