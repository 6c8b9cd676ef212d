// The one that manages a search: what only the main thread decides (the time budget, ponder,
// the iterations, the MultiPV lines, the fall-back iteration) and the worker it drives. Front
// ends go through search/rootSearch.h; the search's tests and diagnostics look in here.
#pragma once

#include <cstdint>
#include <vector>

#include "board/position.h"
#include "search/playingLevel.h"
#include "search/searchRequest.h"
#include "search/searchThread.h"

class SearchManager {
public:
    SearchManager();
    SearchManager(const SearchManager&) = delete;
    SearchManager& operator=(const SearchManager&) = delete;

    SearchResult search(const SearchRequest& request);

    SearchThread main;  // the main thread's worker

    // The request of the running (or last) search.
    SearchRequest request;
    // The record the front end is given, as far as the search has got.
    SearchResult report;

    // Time, in hundredths of a second.
    int32_t searchStart = 0;  // clock reading when the root search began
    int allottedTime = 0;     // what this search may use; the root may double it
    int maxTime = 0;          // ceiling below which allottedTime may still be doubled
    // After this even a deep first iteration of the engine's own search gives way, so that one
    // move never eats the clock's reserve; 0 = none.
    int emergencyTime = 0;

    // Ponder: the result of the last ponder search waits for the engine's move (ponderDone), the
    // reply it expected, how long it ran, and how often it asked for more time (0..2).
    int ponderDone = 0;
    Move ponderMove = 0;
    int ponderElapsed = 0;
    int ponderExtension = 0;

    // Iterations: the last one completed by the most recent search (1 at start-up), and the
    // lines of the one being searched, as found.
    int lastDepth = 1;
    PvLine found[MAX_MULTI_PV] = {};
    // The move ordering of each line after the first, its own history and killers, swapped in
    // while the line is searched: the lines' searches do not upset each other's ordering.
    struct LineOrdering {
        int32_t history[64 * 64];
        Move killers[2][3];
    };
    std::vector<LineOrdering> lineOrdering;
    // A node limit shared by several threads.
    NodeBudget nodeBudget;
    // The playing level of the running search (nodes 0: full strength).
    PlayingLevel level = {};

    // Back to the state of a search manager that has never searched (the worker too).
    void backToStartUp();
    // Time limits as a fresh search of the engine's own move gets them for the budget, from now.
    void startClock(const SearchClock& clock, int budget);
    // The nodes of the running or last search over every thread.
    int64_t nodes() const;

    // What the main thread's worker tells it (its RootObserver).
    int checkLimits(SearchThread& thread);
    void firstMoveScored(SearchThread& thread, int score);
    void reportRoot(SearchThread& thread, int score, int bound);
    void announceRootMove(SearchThread& thread, Move move, int number);

private:
    enum class Reuse { NONE, CONTINUE, PLAY };

    void setUp(const SearchRequest& request);
    int takeExpectedReply(Position& position);
    int playFromBook(const Position& position);
    Reuse reuseFinishedPonder(const Position& position);
    void setBudget();
    void iterate(const Position& position);
    void shareNodeLimit();
    int searchLines(const Position& position, int lines, int linesBefore, int& score);
    void swapOrdering(LineOrdering& ordering);
    void fallBack(const Position& position);
    void limitToLevel();
    void playAtLevel();
    void reportLines(int depth, int score);
    SearchResult finish();

    int frontEndStop(int firstIteration);
    int shortClockInterval() const;
    void fillProgress();
    int provesAskedMate(int score) const;
};

SearchManager& searchManager();
// The main thread's worker.
inline SearchThread& mainThread() { return searchManager().main; }
