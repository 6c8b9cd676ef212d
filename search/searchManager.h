// The one that manages a search: what only the main thread decides (the time budget and every
// deadline, ponder, the iterations, the MultiPV lines, the fall-back iteration) and the worker it
// drives. Whoever starts searches owns one, and keeps it while its searches follow one another:
// what a search leaves for the next one (the line it found, a finished ponder search) lives here.
// The game core owns the game's (game/gameRecord.h); the benchmark, the probe and the tests their
// own.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "board/position.h"
#include "search/playingLevel.h"
#include "search/searchRequest.h"
#include "search/searchThread.h"
#include "search/shownLines.h"

// What the last ponder search left: done while its result waits for the engine's next move, and
// the reply it expected (0 when it found none to expect).
struct PonderOutcome {
    int done;
    Move reply;
};

class SearchManager final : public RootObserver {
public:
    SearchManager();
    SearchManager(const SearchManager&) = delete;
    SearchManager& operator=(const SearchManager&) = delete;

    // The search the request asks for. Its result's move is 0 when there is none: no legal move,
    // or a ponder search without an expected reply.
    SearchResult search(const SearchRequest& request);

    // Drops what the last searches left for the next one: their line (best move and expected
    // reply) and the ponder result. For a position that was replaced or taken back rather than
    // played on, where they would be answers to another position.
    void forgetLastSearch();
    // The reply the last search expected the opponent to play, or 0 (none, or forgotten).
    Move expectedReply() const { return main.pvTable[0][1]; }
    // Done from the end of a ponder search (also one that found no reply to expect, so that it
    // is not started again at once) to the end of the engine's next search, which used its
    // result or not.
    PonderOutcome lastPonderSearch() const { return {ponderDone, ponderMove}; }
    // Back to the state of a search manager that has never searched (the worker too).
    void backToStartUp();
    // The nodes of the running or last search over every thread, and of one thread (0 the main
    // thread, then the helpers).
    int64_t nodes() const;
    int64_t nodesOf(int thread) const;

    SearchThread main;  // the main thread's worker

    // The request of the running (or last) search.
    SearchRequest request;
    // The record the front end is given, as far as the search has got.
    SearchResult report;

    // Time, in hundredths of a second. The budget is the clock's rule for this search's move.
    int budget = 0;
    int32_t searchStart = 0;  // clock reading when the root search began
    int allottedTime = 0;     // what this search may use; the root may double it
    int maxTime = 0;          // ceiling below which allottedTime may still be doubled
    // After this even a deep first iteration of the engine's own search gives way, so that one
    // move never eats the clock's reserve; 0 = none.
    int emergencyTime = 0;
    // A move time is kept to the millisecond, as asked: once it has passed the search gives way
    // as soon as a root move is known.
    std::chrono::steady_clock::time_point deadline;
    int hasDeadline = 0;
    int deadlineReached = 0;
    // The clock of a search that pondersUntilPlayed, for when the move is played.
    SearchClock heldClock;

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
    // What the front end has shown of the running search; whether it stopped the search; the
    // last report of the first line (a new best move, or a root move outside the window).
    ShownLines shown;
    int stoppedByFrontEnd = 0;
    int hasLastBest = 0;
    int lastBestDepth = 0;
    int lastBestScore = 0;
    int lastBestBound = 0;
    Move lastBestLine[PV_LENGTH] = {};
    // A node limit shared by several threads.
    NodeBudget nodeBudget;
    // The playing level of the running search (nodes 0: full strength).
    PlayingLevel level = {};

    // What the main thread's worker tells it.
    int limitReached(SearchThread& thread) override;
    void firstRootMoveScore(SearchThread& thread, int score) override;
    void rootScore(SearchThread& thread, int score, int bound) override;
    void rootMoveStart(SearchThread& thread, Move move, int number) override;

private:
    enum class Reuse { NONE, CONTINUE, PLAY };
    // The front end of a request that names none.
    class SilentFrontEnd final : public FrontEnd {};

    void setUp(const SearchRequest& request);
    void takeClock(const SearchClock& clock);
    void setTimeLimits();
    void movePlayed();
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
    void showThinking();
    void chooseFinalLines();
    SearchResult finish();

    SilentFrontEnd silent;

    int frontEndStop(int firstIteration);
    int shortClockInterval() const;
    void fillProgress();
    int provesAskedMate(int score) const;
};

// Everything searches leave for the next one back to its start-up value: both hash tables, the
// killers and the history counters, the last principal variation, the last scores and depth, a
// finished ponder search, the iteration, limits and node counters. The next search of a position
// then counts the same nodes as the first.
void resetSearchState(SearchManager& manager);
