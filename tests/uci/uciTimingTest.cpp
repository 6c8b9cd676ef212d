// Where timing is the behaviour: isready and stop answered during a search, the ponder search
// handed to the clock by ponderhit, quit and the end of input during a search, the clock of the
// side to move. The margins are generous: the sanitizer build is several times slower.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/board/boardTestSupport.h"
#include "tests/uci/uciTestSupport.h"

namespace {

using Clock = UciProcess::Clock;
constexpr double PROMPT = 0.25;  // seconds within which a command is answered during a search

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program with the book off, its handshake read.
void start(UciProcess& program) {
    ASSERT_TRUE(program.started());
    program.send("uci");
    ASSERT_TRUE(program.waitFor("uciok", 30));
    program.send("setoption name OwnBook value false");
}

// Lines that arrive within the time; none of them may begin with "bestmove".
void expectNoBestMove(UciProcess& program, double seconds, int* deepestDepth = nullptr) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    std::string line;
    while (program.readLine(line, std::chrono::duration<double>(until - Clock::now()).count())) {
        EXPECT_NE(line.rfind("bestmove", 0), 0u) << "the search ended by itself: " << line;
        if (deepestDepth != nullptr && line.rfind("info depth ", 0) == 0)
            *deepestDepth = std::max(*deepestDepth, std::stoi(fieldAfter(line, "depth")));
    }
}

// isready is answered at once and the search goes on; stop ends it at once with a legal move.
TEST(UciTiming, IsreadyAndStopDuringAnInfiniteSearch) {
    UciProcess program;
    start(program);
    program.send("position startpos moves e2e4 e7e5 g1f3");
    program.send("go infinite");
    ASSERT_TRUE(program.waitFor("info depth 4", 60));

    std::vector<std::string> seen;
    auto asked = Clock::now();
    program.send("isready");
    ASSERT_TRUE(program.waitFor("readyok", 10, nullptr, &seen));
    const double isready = secondsSince(asked);
    for (const std::string& line : seen) EXPECT_NE(line.rfind("bestmove", 0), 0u) << line;
    expectNoBestMove(program, 0.5);

    std::string best;
    asked = Clock::now();
    program.send("stop");
    ASSERT_TRUE(program.waitFor("bestmove", 10, &best));
    const double stop = secondsSince(asked);
    std::printf("[ timing   ] isready answered in %.1f ms, stop in %.1f ms\n", isready * 1000,
                stop * 1000);
    EXPECT_LT(isready, PROMPT);
    EXPECT_LT(stop, PROMPT);
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4 e7e5 g1f3");
    EXPECT_NE(generatedMove(position, bestMoveOf(best)), 0u) << best;
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

// The game goes on with the reply the last search expected: its first iteration starts deep and,
// the hash table emptied, takes long; isready and stop are still answered at once.
TEST(UciTiming, IsreadyAndStopDuringADeepFirstIteration) {
    UciProcess program;
    start(program);
    const std::string game =
        "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
    program.send(game);
    program.send("go depth 6");
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 120, &best));
    std::string reply;
    const std::string move = bestMoveOf(best, &reply);
    ASSERT_FALSE(reply.empty()) << best;
    program.send("setoption name Clear Hash");
    program.send(game + " moves " + move + " " + reply);
    program.send("go infinite");

    std::vector<std::string> seen;
    auto asked = Clock::now();
    program.send("isready");
    ASSERT_TRUE(program.waitFor("readyok", 10, nullptr, &seen));
    const double isready = secondsSince(asked);
    const std::size_t beforeStop = seen.size();
    asked = Clock::now();
    program.send("stop");
    ASSERT_TRUE(program.waitFor("bestmove", 10, &best, &seen));
    const double stop = secondsSince(asked);
    // The first thinking line of this search is of a deep iteration; only when the deep
    // iteration gave way before it knew a root move does the one-ply search that finds the move
    // to play show its line, after the stop, and then it is the search's only line.
    std::vector<int> depths;
    std::size_t firstAfterStop = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i].rfind("info depth ", 0) == 0) {
            if (i >= beforeStop && firstAfterStop == 0) firstAfterStop = depths.size() + 1;
            depths.push_back(std::stoi(fieldAfter(seen[i], "depth")));
        }
    ASSERT_FALSE(depths.empty()) << "no thinking line";
    if (depths[0] < 2) {
        EXPECT_EQ(firstAfterStop, 1u) << "a one-ply line before the stop";
        EXPECT_EQ(depths, std::vector<int>{1});
    }
    std::printf("[ timing   ] deep first iteration: isready in %.1f ms, stop in %.1f ms%s\n",
                isready * 1000, stop * 1000, seen.size() <= 2 ? " (both within it)" : "");
    EXPECT_LT(isready, PROMPT);
    EXPECT_LT(stop, PROMPT);
    EXPECT_NE(bestMoveOf(best), "0000") << best;
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

// A ponder search runs until ponderhit without a limit, then goes on (no new first iteration)
// and ends within the budget of the clock it was given.
TEST(UciTiming, PonderhitHandsTheSearchToTheClock) {
    UciProcess program;
    start(program);
    program.send("setoption name Ponder value true");
    program.send("position startpos moves e2e4 e7e5");
    program.send("go depth 5");
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 60, &best));
    std::string reply;
    const std::string move = bestMoveOf(best, &reply);
    ASSERT_FALSE(reply.empty()) << best;

    program.send("position startpos moves e2e4 e7e5 " + move + " " + reply);
    program.send("go ponder wtime 3000 btime 3000");
    int depthBefore = 0;
    expectNoBestMove(program, 1.0, &depthBefore);
    ASSERT_GT(depthBefore, 0);

    std::vector<std::string> seen;
    const auto hit = Clock::now();
    program.send("ponderhit");
    ASSERT_TRUE(program.waitFor("bestmove", 10, &best, &seen));
    const double afterHit = secondsSince(hit);
    // Of a 3 s clock the budget is a tenth of a second; a deep first iteration may run to a
    // third of the clock.
    std::printf("[ timing   ] bestmove %.1f ms after ponderhit, pondered to depth %d\n",
                afterHit * 1000, depthBefore);
    EXPECT_LT(afterHit, 1.0 + PROMPT);
    for (const std::string& line : seen) {
        if (line.rfind("info depth ", 0) == 0) {
            EXPECT_GE(std::stoi(fieldAfter(line, "depth")), depthBefore) << "restarted: " << line;
        }
    }
    EXPECT_NE(bestMoveOf(best), "0000");
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

TEST(UciTiming, StopEndsAPonderSearch) {
    UciProcess program;
    start(program);
    program.send("position startpos moves d2d4 d7d5");
    program.send("go ponder wtime 60000 btime 60000");
    expectNoBestMove(program, 0.5);
    const auto asked = Clock::now();
    program.send("stop");
    ASSERT_TRUE(program.waitFor("bestmove", 10));
    EXPECT_LT(secondsSince(asked), PROMPT);
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

// A search with a depth limit that it has reached waits for stop when it is infinite.
TEST(UciTiming, InfiniteSearchThatEndedWaitsForStop) {
    UciProcess program;
    start(program);
    program.send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");  // mate in one: ends at once
    program.send("go infinite");
    expectNoBestMove(program, 0.5);
    program.send("isready");
    ASSERT_TRUE(program.waitFor("readyok", 5));
    program.send("stop");
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 5, &best));
    EXPECT_EQ(best, "bestmove a1a8");
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

struct EndCase {
    const char* name;
    int closeInput;  // 1: the end of input, 0: "quit"
};
const EndCase endCases[] = {{"Quit", 0}, {"EndOfInput", 1}};

class UciEnd : public testing::TestWithParam<EndCase> {};

TEST_P(UciEnd, EndsTheProgramDuringASearch) {
    UciProcess program;
    start(program);
    program.send("position startpos");
    program.send("go infinite");
    ASSERT_TRUE(program.waitFor("info depth 3", 60));
    const auto asked = Clock::now();
    if (GetParam().closeInput)
        program.closeInput();
    else
        program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
    EXPECT_LT(secondsSince(asked), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciEnd, testing::ValuesIn(endCases), caseName<EndCase>);

// The clock of the side to move, its increment and the moves to go; a fixed move time.
struct ClockCase {
    const char* name;
    const char* go;  // black is to move
    double least;    // seconds the move may take at least
    double most;
};

const ClockCase clockCases[] = {
    // budget 60 s / 40 = 1.5 s
    {"BlackClock", "go wtime 1 btime 60000", 1.0, 3.0},
    // budget 0: the first iteration and no more
    {"NotWhitesClock", "go wtime 60000 btime 1", 0.0, 0.5},
    // a clock the GUI reckons overstepped: empty, not missing
    {"OversteppedClock", "go wtime 60000 btime -500", 0.0, 0.5},
    // 30 s / 40 + the 2 s increment = 2.75 s
    {"Increment", "go wtime 30000 btime 30000 winc 0 binc 2000", 2.0, 4.5},
    // 1 s / 40 + the 0.1 s increment = 0.125 s: a tenth of a second counts
    {"TenthOfASecondIncrement", "go wtime 1000 btime 1000 winc 100 binc 100", 0.1, 0.6},
    // the rest of the 10 s to the control split in two, capped at a sixth of the clock: 1.66 s
    {"MovesToGo", "go wtime 10000 btime 10000 movestogo 1", 1.2, 3.0},
    {"MoveTime", "go movetime 400 wtime 60000 btime 60000", 0.35, 0.4 + 2 * PROMPT},
};

class UciClock : public testing::TestWithParam<ClockCase> {};

TEST_P(UciClock, MoveTakesItsBudget) {
    const ClockCase& c = GetParam();
    UciProcess program;
    start(program);
    program.send("position startpos moves e2e4");
    const auto asked = Clock::now();
    program.send(c.go);
    ASSERT_TRUE(program.waitFor("bestmove", 30));
    const double took = secondsSince(asked);
    std::printf("[ timing   ] %s: %.2f s\n", c.go, took);
    EXPECT_GE(took, c.least);
    EXPECT_LE(took, c.most);
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciClock, testing::ValuesIn(clockCases), caseName<ClockCase>);

}  // namespace
