// What one searching thread owns: its stack of positions and move lists, its principal variation
// table, its killers and history, its counters and its control state. The transposition table is
// the one thing the threads share. The searches are members, so each reads and writes its own
// thread's state under the names the search has always used.
//
// mainSearch is the thread that front ends drive: it reads the clock and the input, reports, and
// chooses the move. With more threads (setSearchThreads), helpers search the same root at once,
// each with a record of its own, and leave what they learn in the shared table.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "board/position.h"
#include "search/alphaBeta.h"
#include "search/quiescence.h"
#include "search/searchControl.h"

// One line of a search that reports several: a root move's score and the line it starts.
struct PvLine {
    int score;
    Move moves[PV_LENGTH];  // 0-terminated, like a pvTable row
};

struct SearchThread {
    // 0 for the main thread; a helper's number from 1.
    int threadIndex = 0;

    // The search stack, indexed by the ply from the root of the current search (the root is
    // ply 0). Written by the searches; the root search and the thinking output read row 0 of
    // pvTable.
    Position searchPositions[MAX_PLY + 1];      // the line being searched
    MoveList searchMoveLists[MAX_PLY];          // moves generated at each ply
    Move pvTable[MAX_PLY + 1][PV_LENGTH] = {};  // [ply][i]: best line below ply, 0-terminated
    // Moves taken from move lists, null moves and iterations begun since the root search
    // started. 64 bits: a long analysis passes 2^31 moves within the hour.
    int64_t nodeCount = 0;
    int32_t nodesSinceCheck = 0;  // moves taken since the clock was last read
    // The deepest ply a node of the current iteration stood at, quiescence included; the root
    // search clears it at each iteration.
    int selDepth = 0;
    // The repetition history as this thread sees it: the game's entries up to the root, then
    // one per ply of the line being searched (see keyHistory in searchControl.h).
    std::vector<HashKey> keyHistory;

    // Move ordering: what the search learns as it goes.
    Move hashMove = 0;                   // the stored best move of the node being ordered, 0 = none
    Move killerMoves[2][3] = {};         // [side to move][first, second, third]; never cleared
    int32_t historyTable[64 * 64] = {};  // [from * 64 + to]; cleared at each root search

    // Search control state: written by the root search, read by every node.
    int rootAlpha = -MATE_SCORE;  // window of the current root call
    int rootBeta = MATE_SCORE;
    int iterationDepth = 1;              // the current iteration, 1..64
    int startIteration = 1;              // the first iteration of the current root search
    int32_t searchStart = 0;             // clock reading when the root search began, hundredths
    int allottedTime = 0;                // hundredths this search may use; the root may double it
    int maxTime = 0;                     // ceiling below which allottedTime may still be doubled
    int checkInterval = CHECK_INTERVAL;  // moves between two clock checks
    int failMark = 0;         // 1 while a root fail high is reported, -1 a fail low, else 0
    int ponderExtension = 0;  // 0..2: times a ponder search asked for more time
    int historyBase = 0;      // index in keyHistory of the root position
    int iterationLimit = 0;   // last iteration to run, 0 = none
    // Hundredths after which even a deep first iteration of the engine's own search gives way,
    // so that one move never eats the clock's reserve; 0 = none.
    int emergencyTime = 0;
    // The root filter: while rootFilter is 1 the root's move loop skips the moves outside
    // searchMoves and the best moves of the lines already found in this iteration, the first
    // excludedRootMoveCount of excludedRootMoves (so that count is also the index of the line
    // being searched). While it is 0 the root searches every move, and nothing else is looked at.
    int rootFilter = 0;
    Move excludedRootMoves[MAX_MULTI_PV] = {};
    int excludedRootMoveCount = 0;
    int rootMovesSearched = 0;  // root moves searched in the current root call

    // The lines of the last completed iteration, best first (multiPvCount of them: 1 when
    // multiPv is 1, then the line is pvTable row 0); written by the root search, read by the
    // front end when the iteration is reported.
    PvLine multiPvLines[MAX_MULTI_PV] = {};
    int multiPvCount = 0;
    PvLine found[MAX_MULTI_PV] = {};  // the lines of the iteration being searched, as found

    // Root-search state that survives from one search to the next.
    int lastDepth = 1;      // last completed iteration of the most recent search; 1 at start-up
    int prevScore = 0;      // root score of the last completed iteration
    int ponderElapsed = 0;  // hundredths of a second the last ponder search ran

    // A helper's node count as the main thread may read it, brought up to date between nodes.
    std::atomic<int64_t> publishedNodes{0};

    // Searches searchPositions[ply]; returns a fail-soft score from the side to move's view or
    // SEARCH_ABORTED. On return pvTable[ply] holds the best line found (empty when none raised
    // alpha).
    int alphaBetaSearch(int alpha, int beta, int depth, int ply);
    // Captures and promotions only, from searchPositions[ply]; fail-soft above, never below
    // alpha.
    int quiescenceSearch(int ply, int alpha, int beta);
    // Row ply of pvTable becomes move followed by row ply + 1.
    void setPvRow(int ply, Move move);
    // The depth a move from searchPositions[ply] to searchPositions[ply + 1] is searched with
    // after its extensions (depth is the node's); marks searchPositions[ply + 1].extended.
    // listCount is the number of moves generated at the node, threat its mate-threat flag.
    int extendedDepth(int depth, int ply, Move move, int listCount, int threat);

    // Scores the list generateMoves made for the position, every entry in place: promotions by
    // piece, captures that win or hold material by victim then by cheaper attacker, then the
    // killers of the side to move, then history, and the hash move above all but promotions.
    void scoreMoves(const Position& position, MoveList& list);

    // One root call at the iteration's depth in a window around center, or in the full window,
    // widened after a result outside it: first on the side that failed, then both. Returns the
    // score or SEARCH_ABORTED; pvTable row 0 holds the line.
    int searchRootWindow(bool fullWindow, int center);
    // The main thread's search (see rootSearch in rootSearch.h).
    Move rootSearch(Position position, int budget, int ply);
    // A helper's whole search of the root in searchPositions[0], from its first iteration on,
    // until the main thread tells the helpers to stop.
    void helperSearch();
    // Back to the state of a thread that has never searched.
    void reset();

private:
    int mustStop();
    void extendTimeIfFalling(int score);
    void reportThinking(int score);
    int rootMoveExcluded(Move move);
    void updateKillersAndHistory(const Position& position, Move move, int depth);
    int isPvNode(int alpha, int beta, int ply) const;
    void setAspirationWindow(int alpha, int beta);
};

// The thread the front ends drive.
extern SearchThread mainSearch;

// The largest number of threads a search may use. A build for a platform with fewer (WebAssembly
// without threads has only the main one) sets FALCONTE_MAX_THREADS, so that the option offers
// no more than it has.
#ifdef FALCONTE_MAX_THREADS
constexpr int MAX_SEARCH_THREADS = FALCONTE_MAX_THREADS;
#else
constexpr int MAX_SEARCH_THREADS = 256;
#endif
// Sets the number of threads the next searches use, 1..MAX_SEARCH_THREADS (clamped), the main
// thread included: the helpers beyond the first are created, or ended, now. Called between
// searches only.
void setSearchThreads(int count);
int searchThreadCount();
// The nodes of the running or last search over every thread: the main thread's count and the
// helpers' as last published.
int64_t searchedNodes();
// The same for one thread: 0 the main thread, then the helpers.
int64_t searchedNodesOf(int thread);
// Every thread back to the state of one that has never searched.
void resetSearchThreads();
// The helpers start searching the main thread's root (its searchPositions[0], key history,
// iteration and filter as set up for the search now beginning).
void startHelpers();
// The helpers give way; returns once every one of them has stopped.
void stopHelpers();
// Non-zero once the helpers must give way; read by the helpers between nodes.
int helpersMustStop();
