// A clean search state for tests that call the searches directly, and a request to search with;
// the front end it names records what the search tells it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "board/hashKeys.h"
#include "board/moveGen.h"
#include "eval/evaluate.h"
#include "search/hashTables.h"
#include "search/moveOrdering.h"
#include "search/rootSearch.h"
#include "search/searchConstants.h"
#include "search/searchManager.h"
#include "search/searchRequest.h"
#include "search/searchThread.h"
#include "search/searchThreads.h"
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
        // The program allocates the tables at start-up; a test binary has no start-up
        if (transpositionTable == nullptr) {
            ASSERT_EQ(allocateHashTables(), 1);
        }
        resetSearchState();
        reports.clear();
        ponderReplies.clear();
        // As in a game's first search, whose age rootSearch advances before it stores anything,
        // and with no time limit for the inner searches called directly.
        searchAge = 1;
        searchManager().allottedTime = searchManager().maxTime = 1 << 30;
        history.assign(200, HashKey{0, 0});
        // The inner searches called directly read the thread's own copy
        mainThread().keyHistory = history;
        request = SearchRequest();
        request.clock.timeLeft = 1.0e9f;
        request.frontEnd = &recordingFrontEnd;
        // The inner searches called directly report to the same front end
        searchManager().request.frontEnd = &recordingFrontEnd;
    }

    // What the search told its front end since the test began, in order. Thinking is reported
    // only while the request asks for it.
    static inline std::vector<SearchResult> reports;
    static inline std::vector<PonderReply> ponderReplies;

    // The game's repetition history as the request hands it to the search, and the request:
    // book off, no thinking output, no limit but the tests' own.
    std::vector<HashKey> history;
    SearchRequest request;
    SearchResult result;

    // The root search of the request with this root, budget and ply; the history up to the ply.
    Move search(const Position& position, int budget, int ply) {
        request.root = position;
        request.budget = budget;
        request.ply = ply;
        request.history = std::span<const HashKey>(history.data(), std::size_t(ply) + 1);
        result = rootSearch(request);
        return result.move;
    }
    // The root search from a fresh start, book off, no time limit, at most limit iterations.
    Move searchFresh(const Position& position, int limit) {
        history[0] = position.key;
        request.depth = limit;
        const Move move = search(position, UNLIMITED_BUDGET, 0);
        request.depth = 0;
        return move;
    }

    // Puts position at ply as a search sees it: its key carries the phase key of the root.
    static void place(const Position& position, int ply) {
        setGamePhase(position);
        Position searched = position;
        xorKey(searched.key, phaseKeys[gamePhase]);
        mainThread().searchPositions[ply] = searched;
    }
    static HashKey searchKey(const Position& position) {
        HashKey key = position.key;
        xorKey(key, phaseKeys[gamePhase]);
        return key;
    }

    static void recordThinking(const SearchResult& report) { reports.push_back(report); }
    static void recordPonderReply(const Position& position, Move reply) {
        ponderReplies.push_back({position.key, reply, reports.size()});
    }
    // The searches called here run to their end, or to their iteration or time limit.
    static int neverStop(const SearchResult&) { return 0; }
    static inline const FrontEnd recordingFrontEnd = {recordThinking, recordPonderReply, neverStop,
                                                      neverStop,
                                                      [](const SearchResult&, Move, int) {}};
};
