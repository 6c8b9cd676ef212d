// What one searching thread owns: its stack of positions and move lists, its principal variation
// table, its killers and history, its counters and the root it searches. The transposition table
// is the one thing the threads share. The searches are members, so each reads and writes its own
// thread's state under the names the search has always used.
//
// The main thread's worker is driven by the search manager (search/searchManager.h), which
// decides the time, the iterations and what is reported; the worker tells it of the root through
// a RootObserver. Helpers (search/searchThreads.h) search the same root with records of their own
// and leave what they learn in the shared table.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "board/position.h"
#include "search/searchConstants.h"

struct SearchThread;

// What the main thread's worker tells the one that manages its search, and asks it; a helper has
// none and only looks at its stop flag.
class RootObserver {
public:
    // Called every checkInterval moves: non-zero when the search must unwind (time is up, or the
    // front end wants the thread).
    virtual int limitReached(SearchThread& thread) = 0;
    // The root's first move came back with score in an iteration that watches it.
    virtual void firstRootMoveScore(SearchThread& thread, int score) = 0;
    // A new best root move (bound 0), a fail high of one (1) or a fail low of the first (-1).
    virtual void rootScore(SearchThread& thread, int score, int bound) = 0;
    // A root move is about to be searched, the number-th of its root call.
    virtual void rootMoveStart(SearchThread& thread, Move move, int number) = 0;

protected:
    ~RootObserver() = default;
};

// The nodes a search may spend over all its threads, which charge what they have searched at
// each of their checks. Once it is spent every thread gives way at its next check.
struct NodeBudget {
    int64_t limit = 0;
    std::atomic<int64_t> spent{0};
    std::atomic<int> exhausted{0};
};

struct SearchThread {
    // 0 for the main thread; a helper's number from 1.
    int threadIndex = 0;
    // The main thread's manager; none for a helper, which only looks at stopFlag.
    RootObserver* observer = nullptr;
    // A helper gives way once this is non-zero (set by the thread pool).
    const std::atomic<int>* stopFlag = nullptr;
    // The search's node limit over all threads, when it has one and more than one thread.
    NodeBudget* nodeBudget = nullptr;
    int64_t chargedNodes = 0;  // of nodeCount, what has been charged to nodeBudget

    // The search stack, indexed by the ply from the root of the current search (the root is
    // ply 0). Written by the searches; the root search reads row 0 of pvTable.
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
    // one per ply of the line being searched.
    std::vector<HashKey> keyHistory;
    int historyBase = 0;  // index in keyHistory of the root position

    // Move ordering: what the search learns as it goes.
    Move killerMoves[2][3] = {};         // [side to move][first, second, third]; never cleared
    int32_t historyTable[64 * 64] = {};  // [from * 64 + to]; cleared at each root search

    // The iteration: written by the root search, read by every node.
    int rootAlpha = -MATE_SCORE;  // window of the current root call
    int rootBeta = MATE_SCORE;
    int iterationDepth = 1;              // the current iteration, 1..64
    int startIteration = 1;              // the first iteration of the current root search
    int checkInterval = CHECK_INTERVAL;  // moves between two clock checks
    int prevScore = 0;                   // root score of the last completed iteration
    int lastIteration = MAX_ITERATION;   // the deepest iteration a helper starts

    // The root filter: while rootFilter is 1 the root's move loop skips the moves outside
    // searchMoves and the best moves of the lines already found in this iteration, the first
    // excludedRootMoveCount of excludedRootMoves (so that count is also the index of the line
    // being searched). While it is 0 the root searches every move, and nothing else is looked at.
    int rootFilter = 0;
    std::vector<Move> searchMoves;  // the root moves allowed; empty = all
    Move excludedRootMoves[MAX_MULTI_PV] = {};
    int excludedRootMoveCount = 0;
    int rootMovesSearched = 0;  // root moves searched in the current root call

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
    // killers of the side to move, then history, and hashMove (the stored best move of the
    // node, 0 = none) above all but promotions.
    void scoreMoves(const Position& position, MoveList& list, Move hashMove);

    // One root call at the iteration's depth in a window around center, or in the full window,
    // widened after a result outside it: first on the side that failed, then both. Returns the
    // score or SEARCH_ABORTED; pvTable row 0 holds the line.
    int searchRootWindow(bool fullWindow, int center);
    // The window of the next root call.
    void setAspirationWindow(int alpha, int beta);
    // A helper's whole search of the root in searchPositions[0], from its first iteration on,
    // until stopFlag tells it to give way.
    void helperSearch();
    // Back to the state of a thread that has never searched.
    void reset();

private:
    // Time is up or the interface wrote something: the whole search unwinds. Looked at between
    // nodes; only every checkInterval moves does it cost more than a comparison.
    int mustStop();
    void chargeNodes();
    int rootMoveExcluded(Move move) const;
    void updateKillersAndHistory(const Position& position, Move move, int depth);
    int isPvNode(int alpha, int beta, int ply) const;
};

// Whether a null move may be tried at this node (before the reduction-dependent tests).
int nullMoveAllowed(const Position& position, int ply, int beta, int nullMoveUseful);
