// A clean search state for tests that call the searches directly, and a request to search with;
// the front end it names records what the search tells it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "board/hashKeys.h"
#include "board/moveGen.h"
#include "eval/evaluate.h"
#include "search/hashTables.h"
#include "search/moveOrdering.h"
#include "search/searchConstants.h"
#include "search/searchManager.h"
#include "search/searchRequest.h"
#include "search/searchThread.h"
#include "search/searchThreads.h"
#include "search/tableLines.h"
#include "tests/board/boardTestSupport.h"

// A reply a ponder search started from, as the search announced it.
struct PonderReply {
    HashKey position;  // the key of the position the reply is played in
    Move reply;
    std::size_t reportsBefore;  // the thinking reports made before it
};

// What the search told its front end since the test began, in order. Thinking is reported only
// while the request asks for it. The searches called here run to their end, or to their iteration
// or time limit.
class RecordingFrontEnd : public FrontEnd {
public:
    std::vector<SearchResult> reports;
    std::vector<PonderReply> ponderReplies;

    int thinking(const SearchResult& report) override {
        reports.push_back(report);
        return 1;
    }
    void ponderReply(const Position& position, Move reply) override {
        ponderReplies.push_back({position.key, reply, reports.size()});
    }
};

class SearchTest : public testing::Test {
protected:
    void SetUp() override {
        // The program allocates the tables at start-up; a test binary has no start-up
        if (transpositionTable == nullptr) {
            ASSERT_EQ(allocateHashTables(), 1);
        }
        resetSearchState(manager());
        // As in a game's first search, whose age the search advances before it stores anything,
        // and with no time limit for the inner searches called directly.
        searchAge = 1;
        manager().allottedTime = manager().maxTime = 1 << 30;
        history.assign(200, HashKey{0, 0});
        // The inner searches called directly read the thread's own copy
        worker().keyHistory = history;
        request = SearchRequest();
        request.clock.timeLeft = 1.0e9f;
        request.frontEnd = &recording;
        // The inner searches called directly report to the same front end
        manager().request.frontEnd = &recording;
    }

    // The tests' own search manager and its main thread's worker.
    SearchManager& manager() { return *searcher; }
    SearchThread& worker() { return searcher->main; }

    std::unique_ptr<SearchManager> searcher = std::make_unique<SearchManager>();
    RecordingFrontEnd recording;
    std::vector<SearchResult>& reports = recording.reports;
    std::vector<PonderReply>& ponderReplies = recording.ponderReplies;

    // The game's repetition history as the request hands it to the search, and the request:
    // book off, no thinking output, no limit but the tests' own.
    std::vector<HashKey> history;
    SearchRequest request;
    SearchResult result;

    // The root search of the request with this root, budget and ply; the history up to the ply.
    // The search sets its budget from the clock: a test that leaves the clock without a limit
    // gets one that spreads to exactly the budget; one that sets its own clock states the budget
    // that clock gives. A ponder search and one without a time limit keep the clock as it is.
    Move search(const Position& position, int budget, int ply) {
        if (budget != UNLIMITED_BUDGET && !request.ponder) {
            if (request.clock.timeLeft >= UNLIMITED_CLOCK) {
                request.clock.timeLeft = float(budget) * 40.0f;
                request.clock.guiReserve = 1;
            }
            EXPECT_EQ(timeBudget(request.clock), budget);
        }
        request.root = position;
        request.ply = ply;
        request.history = std::span<const HashKey>(history.data(), std::size_t(ply) + 1);
        result = manager().search(request);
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
    void place(const Position& position, int ply) {
        setGamePhase(position);
        Position searched = position;
        xorKey(searched.key, phaseKeys[gamePhase]);
        worker().searchPositions[ply] = searched;
    }
    static HashKey searchKey(const Position& position) {
        HashKey key = position.key;
        xorKey(key, phaseKeys[gamePhase]);
        return key;
    }
};
