// A clean search state for tests that call the searches directly, and the state restored after;
// the front end installed meanwhile records what the search tells it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "board/hashKeys.h"
#include "board/moveGen.h"
#include "eval/evaluate.h"
#include "search/alphaBeta.h"
#include "search/hashTables.h"
#include "search/moveOrdering.h"
#include "search/quiescence.h"
#include "search/rootSearch.h"
#include "search/searchControl.h"
#include "search/searchThread.h"
#include "tests/board/boardTestSupport.h"

// A reply a ponder search started from, as the search announced it.
struct PonderReply {
    HashKey position;  // the key of the position the reply is played in
    Move reply;
    std::size_t reportsBefore;  // the thinking reports made before it
};

class SearchTest : public testing::Test {
protected:
    void SetUp() override {
        saved = {bookEnabled, bookMisses, postThinking, pondering,  ponderDone,
                 analyseMode, xboardMode, timeLeft,     ponderMove, frontEnd};
        // The program allocates the tables at start-up; a test binary has no start-up
        if (transpositionTable == nullptr) {
            ASSERT_EQ(allocateHashTables(), 1);
        }
        resetSearchState();
        reports.clear();
        ponderReplies.clear();
        frontEnd = {recordThinking, recordPonderReply, neverStop, neverStop, [](Move, int) {}};
        // As in a game's first search, whose age rootSearch advances before it stores anything,
        // and with no time limit for the inner searches called directly.
        searchAge = 1;
        mainSearch.allottedTime = mainSearch.maxTime = 1 << 30;
        bookEnabled = 0;
        bookMisses = 0;
        postThinking = pondering = ponderDone = analyseMode = xboardMode = 0;
        ponderMove = 0;
        timeLeft = 1.0e9f;
        ensureKeyHistory(200);
        std::fill(keyHistory.begin(), keyHistory.end(), HashKey{0, 0});
        // The inner searches called directly read the thread's own copy
        mainSearch.keyHistory = keyHistory;
    }
    void TearDown() override {
        mainSearch.iterationLimit = 0;
        bookEnabled = saved.bookEnabled;
        bookMisses = saved.bookMisses;
        postThinking = saved.postThinking;
        pondering = saved.pondering;
        ponderDone = saved.ponderDone;
        analyseMode = saved.analyseMode;
        xboardMode = saved.xboardMode;
        timeLeft = saved.timeLeft;
        ponderMove = saved.ponderMove;
        frontEnd = saved.frontEnd;
    }

    // What the search told its front end since the test began, in order. Thinking is reported
    // only while postThinking is on.
    static inline std::vector<SearchReport> reports;
    static inline std::vector<PonderReply> ponderReplies;

    // Puts position at ply as a search sees it: its key carries the phase key of the root.
    static void place(const Position& position, int ply) {
        setGamePhase(position);
        Position searched = position;
        xorKey(searched.key, phaseKeys[gamePhase]);
        mainSearch.searchPositions[ply] = searched;
    }
    static HashKey searchKey(const Position& position) {
        HashKey key = position.key;
        xorKey(key, phaseKeys[gamePhase]);
        return key;
    }
    // The root search from a fresh start, book off, no time limit, at most limit iterations.
    static Move searchFresh(const Position& position, int limit) {
        keyHistory[0] = position.key;
        mainSearch.iterationLimit = limit;
        Move move = rootSearch(position, 36000000, 0);
        mainSearch.iterationLimit = 0;
        return move;
    }

private:
    static void recordThinking(const SearchReport& report) { reports.push_back(report); }
    static void recordPonderReply(const Position& position, Move reply) {
        ponderReplies.push_back({position.key, reply, reports.size()});
    }
    // The searches called here run to their end, or to their iteration or time limit.
    static int neverStop() { return 0; }

    struct Saved {
        int bookEnabled, bookMisses, postThinking, pondering, ponderDone, analyseMode, xboardMode;
        float timeLeft;
        Move ponderMove;
        FrontEnd frontEnd;
    } saved{};
};
