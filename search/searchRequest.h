// The seam between the search and the front ends that drive it (the xboard/console game control,
// UCI, the benchmark): a front end fills one SearchRequest, a SearchManager
// (search/searchManager.h) answers with one SearchResult, and meanwhile reports through the
// request's FrontEnd, which receives the same record as it grows. Nothing else crosses: the search
// reads no front end's state and a front end writes none of the search's. The clock crosses as it
// stands (time left, increment, moves to go, move time): the search alone turns it into a budget
// and keeps every deadline.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "board/position.h"
#include "search/searchConstants.h"

// The engine's clock as the search's time rules read it. UNLIMITED_CLOCK left: no time limit.
struct SearchClock {
    float timeLeft = UNLIMITED_CLOCK;  // hundredths of a second
    int movesToGo = 0;                 // moves before the next time control; 0 = the rest
    double increment = 0;   // hundredths added per move; a double, so that every whole-second
                            // increment is exact in it
    int ponderEnabled = 0;  // thinking on the opponent's time allowed: the clock spreads less
    int guiReserve = 0;     // an interface drives the game: the budget keeps a reserve
    // Exactly this long for the move, in milliseconds, whatever the clock; -1 = not asked.
    long long moveTime = -1;
};

// The budget of the engine's own move in hundredths of a second, from its clock and increment
// (the search's rule; a front end hands the clock over as it stands).
int timeBudget(const SearchClock& clock);

// One line of a search that reports several: a root move's score and the line it starts.
struct PvLine {
    int score;
    Move moves[PV_LENGTH];  // 0-terminated
};

// A score as a front end shows it (search/shownLines.h): from the root side's view, with its
// bound as in SearchResult.
struct ShownScore {
    int score = 0;
    int bound = 0;
};

// What a search has found: the record a front end's callbacks receive while it runs (filled as
// far as the search has got) and the search returns at its end.
struct SearchResult {
    // The move to play (the line's first) and the reply the line expects; 0 when none.
    Move move = 0;
    Move ponder = 0;
    // The score in evaluation units from the root side's view; bound 1 when it is a lower bound
    // (a fail high), -1 an upper bound (a fail low), 0 exact.
    int score = 0;
    int bound = 0;
    // The iteration: during the search the one being searched, at the end the last completed.
    int depth = 0;
    int selDepth = 0;   // the deepest ply of the current iteration, quiescence included
    int64_t nodes = 0;  // over every thread
    int32_t start = 0;  // clock reading when the search began (system/clock.h)
    // A report: 1 for the lines of a completed iteration, 0 for one made within it.
    int completed = 0;
    // The MultiPV line the search is on, from 0; a report of a line after the first is made
    // while the iteration's lines are searched one by one.
    int lineIndex = 0;
    // The principal variation, 0-terminated; at the end, of the last root move found best.
    Move pv[PV_LENGTH] = {};
    // The lines of the last completed iteration, best first.
    int lineCount = 0;
    PvLine lines[MAX_MULTI_PV] = {};
    // The position searched: the request's root, or for a ponder search the position after the
    // reply it expects.
    Position root = {};
    // The move came from an opening book; the books were asked and had none.
    int fromBook = 0;
    int bookMissed = 0;
    // An iteration proved the mate the request asked for.
    int mateProven = 0;
    // The iteration of lines (lineDepth), and whether an iteration was begun and not completed:
    // the move may then be one that iteration found better, and pv its line.
    int linesDepth = 0;
    int interrupted = 0;

    // For showing: score and bound as shown, and each of the lines' scores as shown, in order
    // (a report's first line is shown before the next is scored).
    ShownScore shown;
    ShownScore linesShown[MAX_MULTI_PV];
    // At the end of a search with thinking output: the lines to show before its move, when what
    // the front end has shown does not already end with an exact score for that move (or the
    // front end stopped a search of several lines that had not completed them). First the move's
    // line, of finalDepth: its last report when that came, exact, from an iteration beyond the
    // last completed one; else its line of that iteration; else the score an unfinished iteration
    // proved for it. Then the other lines of the last completed iteration, of linesDepth. Line i
    // is the pv when finalSource[i] is -1, else lines[finalSource[i]]; 0 lines: none to show.
    int finalLineCount = 0;
    int finalDepth = 0;
    int finalSource[MAX_MULTI_PV] = {};
    ShownScore finalScores[MAX_MULTI_PV];
    // The reply to ponder on, as a front end names it with the move: the second move of the line
    // last shown for the move, else the table's reply, else a one-ply look's; 0 for a book move.
    Move ponderOn = 0;
};

// What a front end's poll tells the search, as flags.
enum FrontEndPoll {
    POLL_GO_ON = 0,
    POLL_STOP = 1,  // return at once (the front end has input waiting)
    // The move a search pondersUntilPlayed searched after has been played: the clock runs now
    POLL_MOVE_PLAYED = 2,
};

// How the search reports to its front end and learns that it must give way. A front end derives
// from it and keeps there whatever it needs for the search's length; the search calls it from its
// own thread, between nodes, with its record as it stands. Each member does nothing by default.
class FrontEnd {
public:
    // The time this search may use, once the search has set it from the clock (UNLIMITED_BUDGET
    // for none), before anything else is reported.
    virtual void budgetSet(int /*hundredths*/) {}
    // A new best root move, a root move outside the window, or a completed iteration; called
    // only when the request asks for thinking output. Returns 1 when the front end showed the
    // report's lines (with the scores as shown), 0 when it let it pass.
    virtual int thinking(const SearchResult& /*report*/) { return 0; }
    // A ponder search starts on the reply it expects the opponent to play in position.
    virtual void ponderReply(const Position& /*position*/, Move /*reply*/) {}
    // POLL_STOP when the search must return at once, POLL_MOVE_PLAYED (also with POLL_STOP) once
    // the expected move is played. The progress record holds the iteration, its selective depth,
    // the nodes and the best root move known (0 while none).
    virtual int poll(const SearchResult& /*progress*/) { return POLL_GO_ON; }
    // Asked instead of poll during the first iteration of a search outside pondering, which
    // otherwise runs to its end so that there is a move to play. A front end that can answer
    // input without stopping the search looks at it here too; one that stops it must itself make
    // sure that a move is known by then (progress.move not 0).
    virtual int pollInFirstIteration(const SearchResult& /*progress*/) { return POLL_GO_ON; }
    // A root move is about to be searched, the number-th of its root call (from 1).
    virtual void rootMove(const SearchResult& /*progress*/, Move /*move*/, int /*number*/) {}

protected:
    ~FrontEnd() = default;
};

// Everything a search is asked: where, for how long, with which limits and how it reports.
struct SearchRequest {
    Position root = {};
    // The repetition history: entry p is the key of the position in which the move of ply p is
    // made, from the game's start up to the root's entry, which is entry ply.
    std::span<const HashKey> history;
    int ply = 0;  // the root's ply in history
    SearchClock clock;
    // Limits; 0 = none. depth is the last iteration; nodes a count over all threads; mate ends
    // the search once an iteration proves a mate in that many moves or fewer.
    int depth = 0;
    int64_t nodes = 0;
    int mate = 0;
    int multiPv = 1;                // 1..MAX_MULTI_PV root lines reported each iteration
    std::vector<Move> searchMoves;  // the root moves the search may choose; empty = all
    // A ponder search: of the position after the reply the last search expected (or the book
    // gives), under no time limit, until the front end stops it.
    int ponder = 0;
    // A search of the position after the move the opponent is expected to play, made before it
    // is played: no time limit until the front end's poll tells it that the move was played
    // (POLL_MOVE_PLAYED), then the clock's, counted from then.
    int pondersUntilPlayed = 0;
    int analyse = 0;  // a search that only the front end can stop
    // 1: the search starts from the first iteration even where the root continues the last
    // search's line (whose moves still come first through the table); 0: it starts deeper there.
    int freshIterations = 0;
    // The opening books may answer (and a ponder search take the reply to expect from them).
    int useBook = 0;
    int postThinking = 0;  // thinking output on
    // A found mate ends the deepening from the third iteration on (off: it goes on to the limit).
    int stopAtMate = 1;
    // A playing level (search/playingLevel.h): the rating the play aims at; 0 = full strength.
    int levelElo = 0;
    FrontEnd* frontEnd = nullptr;  // none: the search reports nothing and only its limits end it
};
