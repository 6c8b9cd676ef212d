// The engine on several threads, as a GUI meets it: the helpers never keep the main thread from
// answering, and the game goes on to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/uci/uciTestSupport.h"

namespace {

// Generous: they bound a program that no longer answers, they do not measure it.
constexpr double ANSWER_SECONDS = 10;
constexpr double SEARCH_SECONDS = 120;

// The deepest "info depth" the lines show.
int deepestIteration(const std::vector<std::string>& lines) {
    int deepest = 0;
    for (const std::string& line : lines) {
        const std::string depth = fieldAfter(line, "depth");
        if (line.rfind("info depth ", 0) == 0 && !depth.empty())
            deepest = std::max(deepest, std::stoi(depth));
    }
    return deepest;
}

class UciThreads : public testing::TestWithParam<int> {};

TEST_P(UciThreads, AnswersAsOneThreadDoesAndFinishesTheGame) {
    const std::string threads = std::to_string(GetParam());
    UciProcess program;
    ASSERT_TRUE(program.started());
    program.send("uci");
    ASSERT_TRUE(program.waitFor("uciok", ANSWER_SECONDS));
    program.send("setoption name Threads value " + threads);
    program.send("isready");
    ASSERT_TRUE(program.waitFor("readyok", ANSWER_SECONDS));
    program.send("setoption name OwnBook value false");

    // An analysis: "isready" answered while it runs, "stop" ends it with a move
    program.send("position startpos");
    program.send("go infinite");
    std::vector<std::string> seen;
    std::string line;
    while (deepestIteration(seen) < 5)
        ASSERT_TRUE(program.waitFor("info depth ", SEARCH_SECONDS, &line, &seen));
    program.send("isready");
    seen.clear();
    ASSERT_TRUE(program.waitFor("readyok", ANSWER_SECONDS, &line, &seen));
    for (const std::string& earlier : seen)
        EXPECT_EQ(earlier.rfind("bestmove", 0), std::string::npos);
    program.send("stop");
    ASSERT_TRUE(program.waitFor("bestmove", ANSWER_SECONDS, &line));
    EXPECT_TRUE(isMoveText(bestMoveOf(line))) << line;

    // Pondering: the search goes on until "ponderhit", then ends under the clock
    program.send("position startpos moves e2e4 e7e5");
    program.send("go ponder wtime 2000 btime 2000");
    seen.clear();
    ASSERT_TRUE(program.waitFor("info depth ", SEARCH_SECONDS, &line, &seen));
    program.send("ponderhit");
    ASSERT_TRUE(program.waitFor("bestmove", ANSWER_SECONDS, &line));
    EXPECT_TRUE(isMoveText(bestMoveOf(line))) << line;

    // A game to its end: Black mates in two, and the mated side has no move left
    const std::string start = "position fen 4r2k/8/8/8/8/pp6/5N2/K7 b - - 0 1";
    struct Turn {
        std::string moves;
        std::string best;
    };
    const Turn turns[] = {{"", "bestmove e8e1"},
                          {" moves e8e1 f2d1", "bestmove e1d1"},
                          {" moves e8e1 f2d1 e1d1", "bestmove 0000"}};
    for (const Turn& turn : turns) {
        program.send(start + turn.moves);
        program.send("go wtime 5000 btime 5000");
        ASSERT_TRUE(program.waitFor("bestmove", SEARCH_SECONDS, &line)) << turn.moves;
        EXPECT_EQ(line.substr(0, turn.best.size()), turn.best) << turn.moves;
    }
    program.send("quit");
    EXPECT_EQ(program.waitExit(ANSWER_SECONDS), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciThreads, testing::Values(2, 4),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Threads" + std::to_string(param.param);
                         });

}  // namespace
