// Searches on several threads in one process, and the shared table under threads that write it at
// once. Also built with ThreadSanitizer, which watches every access the helpers make.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "board/makeMove.h"
#include "search/bench.h"
#include "tests/search/searchTestSupport.h"

namespace {

class SearchThreads : public SearchTest {
protected:
    void TearDown() override {
        setSearchThreads(1);
        SearchTest::TearDown();
    }
};

// A line the position allows, move by move.
bool playable(Position position, const Move* line) {
    for (int i = 0; line[i] != 0; ++i)
        if (!makeLegalMove(position, line[i])) return false;
    return true;
}

TEST_F(SearchThreads, HelpersSearchWithTheMainThreadWhichChoosesTheMove) {
    struct Case {
        const char* fields;
        int threads;
        int iterations;
        int mateScore;  // 0: no mate
    };
    const Case cases[] = {
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 2, 8, 0},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -", 4, 7, 0},
        {"6k1/8/8/8/8/8/R7/1R4K1 w - -", 3, 6, MATE_SCORE - 3},
    };
    for (const Case& c : cases) {
        resetSearchState(manager());
        setSearchThreads(c.threads);
        ASSERT_EQ(searchThreadCount(), c.threads);
        request.postThinking = 1;
        reports.clear();
        const Position position = positionFrom(c.fields);
        const Move move = searchFresh(position, c.iterations);
        ASSERT_TRUE(isLegalMove(position, move)) << c.fields;
        EXPECT_EQ(worker().pvTable[0][0], move);
        EXPECT_TRUE(playable(position, worker().pvTable[0])) << c.fields;
        EXPECT_EQ(result.depth, c.mateScore ? 3 : c.iterations) << c.fields;
        if (c.mateScore) {
            EXPECT_EQ(result.score, c.mateScore);
        }
        // The helpers' nodes count with the main thread's
        EXPECT_GT(manager().nodes(), worker().nodeCount) << c.fields;
        ASSERT_FALSE(reports.empty());
        EXPECT_GE(reports.back().nodes, worker().nodeCount) << c.fields;
        EXPECT_LE(reports.back().nodes, manager().nodes()) << c.fields;
        request.postThinking = 0;
    }
}

// Helpers made and ended again leave no trace: one thread counts the nodes it always has.
TEST_F(SearchThreads, OneThreadAgainSearchesAsBefore) {
    const Position position =
        positionFrom("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -");
    const FixedDepthResult alone = searchToDepth(position, 6);
    setSearchThreads(3);
    const FixedDepthResult together = searchToDepth(position, 6);
    EXPECT_TRUE(isLegalMove(position, together.move));
    setSearchThreads(1);
    const FixedDepthResult again = searchToDepth(position, 6);
    EXPECT_EQ(again.nodes, alone.nodes);
    EXPECT_EQ(again.move, alone.move);
    EXPECT_EQ(again.score, alone.score);
}

// A node limit counts every thread's nodes and stops them all within a small margin of it: a
// percent, or six hundred nodes a thread, whichever is more.
TEST_F(SearchThreads, NodeLimitHoldsOverEveryThread) {
    const Position position =
        positionFrom("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ -");
    for (int threads : {1, 2, 8}) {
        setSearchThreads(threads);
        for (int64_t limit : {1000, 20000}) {
            resetSearchState(manager());
            request.nodes = limit;
            history[0] = position.key;
            const Move move = search(position, UNLIMITED_BUDGET, 0);
            EXPECT_TRUE(isLegalMove(position, move)) << threads;
            EXPECT_GE(result.nodes, limit) << threads << " threads, " << limit;
            EXPECT_LE(result.nodes, limit + std::max<int64_t>(limit / 100, 600 * threads))
                << threads << " threads, " << limit;
        }
    }
}

// A depth limit is the main thread's: the result and every report are of that depth at most,
// and the helpers start no deeper iteration, so that more threads cost at most what each would
// spend on the depth alone.
TEST_F(SearchThreads, DepthLimitIsTheMainThreadsDepth) {
    const Position position =
        positionFrom("r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ -");
    for (int depth : {1, 5}) {
        int64_t alone = 0;
        for (int threads : {1, 2, 8}) {
            setSearchThreads(threads);
            resetSearchState(manager());
            reports.clear();
            request.postThinking = 1;
            searchFresh(position, depth);
            EXPECT_EQ(result.depth, depth) << threads;
            for (const SearchResult& report : reports) EXPECT_LE(report.depth, depth) << threads;
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(reports.back().depth, depth) << threads;
            if (threads == 1) alone = result.nodes;
            EXPECT_LE(result.nodes, 2 * threads * alone) << threads << " threads, depth " << depth;
        }
    }
}

// Only the front end ends a search without limits; it ends every thread, and the next search
// starts them again.
class StoppingFrontEnd final : public RecordingFrontEnd {
public:
    int pollsLeft = 0;
    int poll(const SearchResult&) override {
        hashTableUse();  // a GUI's "hashfull" while the helpers write the table
        return --pollsLeft <= 0 ? POLL_STOP : POLL_GO_ON;
    }
};

TEST_F(SearchThreads, FrontEndEndsEveryThread) {
    setSearchThreads(4);
    StoppingFrontEnd stopping;
    int& pollsLeft = stopping.pollsLeft;
    request.frontEnd = &stopping;
    request.analyse = 1;
    const Position position =
        positionFrom("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -");
    for (int polls : {200, 50}) {
        pollsLeft = polls;
        history[0] = position.key;
        const Move move = search(position, 36000000, 0);
        EXPECT_TRUE(isLegalMove(position, move));
        EXPECT_LE(pollsLeft, 0);
    }
}

// Threads writing one slot at once: whatever a probe finds, its move and its score come from the
// same write.
TEST(SharedTable, SlotsWrittenAtOnceNeverMixTwoWrites) {
    ASSERT_EQ(setHashSize(1), 1);
    searchAge = 1;
    constexpr HashKey KEY = {0x5a5a5a5au, 0x12340020u};
    constexpr int WRITERS = 3;
    constexpr int ROUNDS = 20000;
    // Writer w stores its own move with a score that names it
    auto moveOf = [](int writer) { return makeMoveValue(8 + writer, 16 + writer, 0, 0); };
    auto scoreOf = [](int writer) { return 100 * (writer + 1); };
    std::atomic<int> mixed{0};
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (int w = 0; w < WRITERS; ++w)
        writers.emplace_back([&, w] {
            for (int round = 0; round < ROUNDS; ++round)
                storeEntry(KEY, scoreOf(w), -1000, 1000, 4, moveOf(w), 0);
        });
    std::thread reader([&] {
        while (writing.load()) {
            int threat = 0, useful = 1;
            Move move = 0;
            const int value = probeEntry(KEY, -1000, 1000, 0, threat, useful, move);
            if (value == NO_VALUE) continue;
            int writer = -1;
            for (int w = 0; w < WRITERS; ++w)
                if (moveOf(w) == move) writer = w;
            if (writer < 0 || scoreOf(writer) != value) ++mixed;
        }
    });
    for (std::thread& writer : writers) writer.join();
    writing = false;
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
    setHashSize(8);
    searchAge = 0;
}

}  // namespace
