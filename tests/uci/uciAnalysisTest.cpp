// What analysis GUIs ask of the engine, over pipes: the go forms that always search and the ones
// the book may answer, several lines at once (MultiPV), a restricted root (searchmoves), the
// search for a mate, and the lines a long search shows while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "search/searchConstants.h"
#include "tests/board/boardTestSupport.h"
#include "tests/uci/uciTestSupport.h"

namespace {

using Lines = std::vector<std::string>;
using Clock = UciProcess::Clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The program after its handshake.
void start(UciProcess& program) {
    ASSERT_TRUE(program.started());
    program.send("uci");
    ASSERT_TRUE(program.waitFor("uciok", 30));
}

bool isInfoDepth(const std::string& line) { return line.rfind("info depth ", 0) == 0; }

// The thinking lines (score and line) among the lines.
Lines thinkingLines(const Lines& lines) {
    Lines kept;
    for (const std::string& line : lines)
        if (isInfoDepth(line) && line.find(" score ") != std::string::npos) kept.push_back(line);
    return kept;
}

// ---- Which go the book answers; every other one searches and shows it ------------------------

struct GoFormCase {
    const char* name;
    Lines lines;        // after "position startpos", the book beside the program and on
    bool fromBook;      // the move comes from the book, without a search
    Lines infoStrings;  // every info string, in order
    const char* best;   // a pattern for the bestmove line; "" for any move
};

const std::string NO_LIMIT = "info string nessun limite per chi muove: si analizza fino a stop";

const GoFormCase goFormCases[] = {
    {"ClockPlaysFromTheBook", {"go wtime 1000 btime 1000"}, true, {}, ""},
    {"MoveTimePlaysFromTheBook", {"go movetime 200"}, true, {}, ""},
    {"Infinite", {"go infinite", "stop"}, false, {}, ""},
    {"Depth", {"go depth 3"}, false, {}, ""},
    {"Nodes", {"go nodes 3000"}, false, {}, ""},
    {"Mate", {"go mate 2", "stop"}, false, {}, ""},
    {"Ponder", {"go ponder wtime 1000 btime 1000", "stop"}, false, {}, ""},
    {"AnalyseMode",
     {"setoption name UCI_AnalyseMode value true", "go wtime 1000 btime 1000"},
     false,
     {},
     ""},
    {"SearchMovesUnderAClock",
     {"go searchmoves h2h3 wtime 1000 btime 1000"},
     false,
     {},
     "bestmove h2h3{PONDER}"},
    // Moves that are not legal here are named and left out; with none left, all moves count.
    {"SearchMovesIllegalOnesLeftOut",
     {"go searchmoves e7e5 a2a3 xyz depth 2"},
     false,
     {"info string searchmoves: mossa illegale o illeggibile \"e7e5\", esclusa",
      "info string searchmoves: mossa illegale o illeggibile \"xyz\", esclusa"},
     "bestmove a2a3{PONDER}"},
    {"SearchMovesNoneLegal",
     {"go searchmoves e7e5 depth 2"},
     false,
     {"info string searchmoves: mossa illegale o illeggibile \"e7e5\", esclusa",
      "info string searchmoves senza mosse legali: si cercano tutte"},
     ""},
    // Black's clock only, white to move: white is analysed until stop.
    {"NoClockOfItsOwn", {"go btime 1000 winc 100", "stop"}, false, {NO_LIMIT}, ""},
    {"NoArguments", {"go", "stop"}, false, {NO_LIMIT}, ""},
};

class UciGoForm : public testing::TestWithParam<GoFormCase> {};

TEST_P(UciGoForm, BookOnlyForAGameMoveUnderAClockAndEverySearchReports) {
    const GoFormCase& c = GetParam();
    UciProcess program({"uci"}, true);
    start(program);
    program.send("position startpos");
    for (const std::string& line : c.lines) program.send(line);
    Lines seen;
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 60, &best, &seen));
    Lines infoStrings;
    for (const std::string& line : seen)
        if (line.rfind("info string ", 0) == 0) infoStrings.push_back(line);

    if (c.fromBook) {
        ASSERT_EQ(infoStrings.size(), 1u) << testing::PrintToString(seen);
        EXPECT_EQ(infoStrings[0], "info string mossa dal libro " + bestMoveOf(best));
        EXPECT_TRUE(thinkingLines(seen).empty()) << testing::PrintToString(seen);
    } else {
        EXPECT_EQ(infoStrings, c.infoStrings);
        const Lines thinking = thinkingLines(seen);
        ASSERT_FALSE(thinking.empty()) << "no score and line before " << best;
        for (const std::string& line : thinking) EXPECT_TRUE(isThinkingLine(line)) << line;
    }
    if (c.best[0] != '\0') {
        EXPECT_TRUE(matchesPattern(best, c.best)) << best;
    } else {
        EXPECT_TRUE(matchesPattern(best, "bestmove {MOVE}{PONDER}")) << best;
    }
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciGoForm, testing::ValuesIn(goFormCases), caseName<GoFormCase>);

// The restriction decides: with a mate in one on the board, the only move allowed is played.
TEST(UciSearchMoves, RestrictsTheRootEvenAgainstAMate) {
    int exitCode = -1;
    const Lines output = runUciSession(
        {"setoption name OwnBook value false", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
         "go searchmoves g1f2 depth 4"},
        &exitCode);
    ASSERT_FALSE(output.empty());
    EXPECT_TRUE(matchesPattern(output.back(), "bestmove g1f2{PONDER}")) << output.back();
    for (const std::string& line : thinkingLines(output))
        EXPECT_EQ(fieldAfter(line, "pv"), "g1f2") << line;
    EXPECT_EQ(exitCode, 0);
}

// ---- A search that continues the engine's own line still searches to the size asked ---------

struct ContinuedCase {
    const char* name;
    const char* go;
    int lastDepth;  // 0: not checked
};

const ContinuedCase continuedCases[] = {
    {"Depth", "go depth 4", 4},
    {"Nodes", "go nodes 5000", 0},
};

class UciContinuedLine : public testing::TestWithParam<ContinuedCase> {};

TEST_P(UciContinuedLine, SearchesFromTheFirstIteration) {
    const ContinuedCase& c = GetParam();
    UciProcess program;
    start(program);
    program.send("setoption name OwnBook value false");
    program.send("position startpos moves e2e4");
    program.send("go depth 7");
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 120, &best));
    std::string reply;
    const std::string move = bestMoveOf(best, &reply);
    ASSERT_FALSE(reply.empty()) << best;

    // The game goes on with the engine's move and the reply it expected.
    program.send("position startpos moves e2e4 " + move + " " + reply);
    program.send(c.go);
    Lines seen;
    ASSERT_TRUE(program.waitFor("bestmove", 120, &best, &seen));
    const Lines thinking = thinkingLines(seen);
    ASSERT_FALSE(thinking.empty()) << best;
    EXPECT_EQ(fieldAfter(thinking.front(), "depth"), "1") << thinking.front();
    if (c.lastDepth > 0) {
        EXPECT_EQ(fieldAfter(thinking.back(), "depth"), std::to_string(c.lastDepth));
    }
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciContinuedLine, testing::ValuesIn(continuedCases),
                         caseName<ContinuedCase>);

// ---- MultiPV --------------------------------------------------------------------------------

struct MultiPvCase {
    const char* name;
    const char* position;
    const char* go;
    int multiPv;
    int linesExpected;  // per iteration: MultiPV, or fewer when fewer root moves are allowed
    int depth;
};

const MultiPvCase multiPvCases[] = {
    {"ThreeLinesFromTheStart", "position startpos", "go depth 5", 3, 3, 5},
    {"MoreLinesThanMoves", "position fen 7k/8/8/8/8/8/8/K7 w - - 0 1", "go depth 4", 5, 3, 4},
    {"WithinSearchMoves", "position startpos", "go searchmoves e2e4 d2d4 depth 4", 3, 2, 4},
    {"MateFirst", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 2", 2, 2, 2},
};

class UciMultiPv : public testing::TestWithParam<MultiPvCase> {};

TEST_P(UciMultiPv, EachIterationShowsItsBestLinesBestFirst) {
    const MultiPvCase& c = GetParam();
    int exitCode = -1;
    const Lines output = runUciSession(
        {"setoption name OwnBook value false",
         "setoption name MultiPV value " + std::to_string(c.multiPv), c.position, c.go},
        &exitCode);
    ASSERT_FALSE(output.empty());
    const std::string best = bestMoveOf(output.back());

    // The lines of each depth, in the order printed.
    std::vector<Lines> byDepth(std::size_t(c.depth) + 1);
    for (const std::string& line : thinkingLines(output)) {
        ASSERT_TRUE(isThinkingLine(line)) << line;
        const int depth = std::stoi(fieldAfter(line, "depth"));
        ASSERT_GE(depth, 1);
        ASSERT_LE(depth, c.depth) << line;
        byDepth[std::size_t(depth)].push_back(line);
    }
    for (int depth = 1; depth <= c.depth; ++depth) {
        const Lines& lines = byDepth[std::size_t(depth)];
        ASSERT_EQ(lines.size(), std::size_t(c.linesExpected)) << testing::PrintToString(lines);
        std::set<std::string> firstMoves;
        int previous = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(fieldAfter(lines[i], "multipv"), std::to_string(i + 1)) << lines[i];
            firstMoves.insert(fieldAfter(lines[i], "pv"));
            // Best first: a mate outranks any centipawn score.
            const std::string kind = fieldAfter(lines[i], "score");
            const int value = std::stoi(fieldAfter(lines[i], kind));
            const int rank =
                kind == "mate" ? (value > 0 ? 1000000 - value : -1000000 - value) : value;
            if (i > 0) {
                EXPECT_LE(rank, previous) << lines[i];
            }
            previous = rank;
        }
        EXPECT_EQ(firstMoves.size(), lines.size()) << "a root move twice at depth " << depth;
    }
    // The move played is the first line's of the last iteration.
    EXPECT_EQ(fieldAfter(byDepth[std::size_t(c.depth)][0], "pv"), best);
    if (std::string(c.go).find("searchmoves") != std::string::npos) {
        for (const std::string& line : thinkingLines(output)) {
            const std::string first = fieldAfter(line, "pv");
            EXPECT_TRUE(first == "e2e4" || first == "d2d4") << line;
        }
    }
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciMultiPv, testing::ValuesIn(multiPvCases), caseName<MultiPvCase>);

// ---- go mate --------------------------------------------------------------------------------

// Mate in two (Ra7 or Rb7, then mate on the eighth rank).
const std::string MATE_IN_TWO = "position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1";

// go mate N ends by itself once a completed iteration proves a mate in at most N moves; a longer
// mate does not end it, and stop does.
TEST(UciMate, EndsAtAMateWithinTheMovesAsked) {
    UciProcess program;
    start(program);
    program.send("setoption name OwnBook value false");
    program.send(MATE_IN_TWO);
    program.send("go mate 2");
    Lines seen;
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 30, &best, &seen));
    EXPECT_EQ(fieldAfter(thinkingLines(seen).back(), "mate"), "2") << thinkingLines(seen).back();

    program.send("go mate 1");
    seen.clear();
    const auto started = Clock::now();
    ASSERT_FALSE(program.waitFor("bestmove", 1.0, &best, &seen)) << "ended by itself: " << best;
    EXPECT_GE(secondsSince(started), 0.9);
    program.send("stop");
    ASSERT_TRUE(program.waitFor("bestmove", 10, &best, &seen));
    EXPECT_EQ(fieldAfter(thinkingLines(seen).back(), "mate"), "2") << thinkingLines(seen).back();
    EXPECT_TRUE(matchesPattern(best, "bestmove a2a7{PONDER}|bestmove b1b7{PONDER}")) << best;
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

// ---- Live output of a long search ------------------------------------------------------------

// From the first second on: the root moves as they are searched, and a progress line at least
// once a second. Timing is the behaviour here; the margins are generous.
TEST(UciLiveOutput, RootMovesAndProgressOnceASecond) {
    UciProcess program;
    start(program);
    program.send("setoption name OwnBook value false");
    program.send("position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -");
    program.send("go infinite");
    Lines seen;
    EXPECT_FALSE(program.waitFor("bestmove", 3.5, nullptr, &seen));
    program.send("stop");
    ASSERT_TRUE(program.waitFor("bestmove", 10, nullptr, &seen));

    std::vector<long long> progressTimes;
    int rootMoves = 0;
    for (const std::string& line : seen) {
        if (!isInfoDepth(line)) continue;
        if (line.find(" currmove ") != std::string::npos) {
            // info depth D currmove M currmovenumber K
            ++rootMoves;
            EXPECT_TRUE(matchesPattern(line, "info depth *")) << line;
            EXPECT_TRUE(isMoveText(fieldAfter(line, "currmove"))) << line;
            EXPECT_GE(std::stoi(fieldAfter(line, "currmovenumber")), 1) << line;
        } else if (line.find(" score ") == std::string::npos) {
            // info depth D seldepth S nodes N nps N hashfull H time T
            const Lines words = [&] {
                Lines w;
                std::size_t at = 0;
                while (at < line.size()) {
                    std::size_t end = line.find(' ', at);
                    if (end == std::string::npos) end = line.size();
                    w.push_back(line.substr(at, end - at));
                    at = end + 1;
                }
                return w;
            }();
            const Lines keys = {"info", "depth", "seldepth", "nodes", "nps", "hashfull", "time"};
            ASSERT_EQ(words.size(), 13u) << line;
            for (std::size_t k = 1; k < keys.size(); ++k) EXPECT_EQ(words[2 * k - 1], keys[k]);
            const int hashfull = std::stoi(fieldAfter(line, "hashfull"));
            EXPECT_GE(hashfull, 0);
            EXPECT_LE(hashfull, 1000);
            EXPECT_GE(std::stoi(fieldAfter(line, "seldepth")), 1);
            progressTimes.push_back(std::stoll(fieldAfter(line, "time")));
        }
    }
    EXPECT_GT(rootMoves, 0);
    ASSERT_GE(progressTimes.size(), 2u);
    EXPECT_GE(progressTimes.front(), 1000);
    EXPECT_LE(progressTimes.front(), 2000);
    for (std::size_t i = 1; i < progressTimes.size(); ++i)
        EXPECT_LE(progressTimes[i] - progressTimes[i - 1], 1500) << "a gap before line " << i;
    // Nothing of the sort in a search shorter than a second.
    program.send("go depth 2");
    seen.clear();
    ASSERT_TRUE(program.waitFor("bestmove", 30, nullptr, &seen));
    for (const std::string& line : seen)
        EXPECT_TRUE(!isInfoDepth(line) || isThinkingLine(line)) << line;
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

// ---- What a GUI shows is what the engine does ---------------------------------------------

// Mates whose shortest length is known, for either side to move (the second of each pair is the
// first with colours and ranks swapped). "go mate N" ends with a mate in exactly N, the shortest,
// even where a longer one comes first.
struct KnownMate {
    const char* name;
    const char* fen;
    int moves;
};
const KnownMate knownMates[] = {
    {"TwoWhite", "6k1/8/8/8/8/8/R7/1R4K1 w - - 0 1", 2},
    {"TwoBlack", "1r4k1/r7/8/8/8/8/8/6K1 b - - 0 1", 2},
    {"ThreeWhite", "8/8/6k1/R7/1R6/8/8/6K1 w - - 0 1", 3},
    {"ThreeBlack", "6k1/8/8/1r6/r7/6K1/8/8 b - - 0 1", 3},
    // A mate in six is found first; the shortest is five
    {"FiveWhite", "8/7k/5RrP/3PpQp1/4P3/r5K1/6P1/6b1 w - - 3 52", 5},
    {"FiveBlack", "6B1/6p1/R5k1/4p3/3pPqP1/5rRp/7K/8 b - - 3 52", 5},
};

class UciKnownMate : public testing::TestWithParam<KnownMate> {};

TEST_P(UciKnownMate, GoMateAnswersWithTheShortest) {
    const KnownMate& c = GetParam();
    UciProcess program;
    start(program);
    program.send("setoption name OwnBook value false");
    program.send(std::string("position fen ") + c.fen);
    program.send("go mate " + std::to_string(c.moves));
    Lines seen;
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 60, &best, &seen)) << "no mate in " << c.moves;
    const Lines lines = thinkingLines(seen);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(fieldAfter(lines.back(), "mate"), std::to_string(c.moves)) << lines.back();
    EXPECT_EQ(fieldAfter(lines.back(), "pv"), bestMoveOf(best)) << lines.back();
    // No line claims a shorter mate than there is
    for (const std::string& line : lines)
        if (fieldAfter(line, "score") == "mate") {
            EXPECT_GE(std::stoi(fieldAfter(line, "mate")), c.moves) << line;
        }
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciKnownMate, testing::ValuesIn(knownMates), caseName<KnownMate>);

// However a search ends, the last lines before "bestmove" are for the move played: the first line
// starts with it, and the reply to ponder on follows it when the opponent has a legal reply.
// Secondary lines are at least two moves long where the position after their first move allows
// a reply, and no score is shown as centipawns at the table's limit.
struct EndCase {
    const char* name;
    const char* position;
    const char* go;
    int multiPv;
};
const EndCase endCases[] = {
    {"FewNodes", "position startpos moves e2e4 e7e5", "go nodes 10000", 1},
    {"SomeNodes", "position startpos moves d2d4 d7d5 c2c4", "go nodes 60000", 1},
    {"MoveTime", "position startpos moves e2e4 c7c5 g1f3", "go movetime 300", 1},
    {"Clock", "position startpos moves e2e4 e7e5 g1f3 b8c6", "go wtime 3000 btime 3000", 1},
    {"DepthOne", "position startpos moves e2e4", "go depth 1", 1},
    {"ThreeLinesByNodes",
     "position fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 9",
     "go nodes 50000", 3},
    {"ThreeLinesByDepth",
     "position fen r2q1rk1/pp2bppp/2n1bn2/3p4/3N4/2N1B3/PPP1BPPP/R2Q1RK1 w - - 0 11", "go depth 7",
     3},
    {"MateInTheTable", "position fen 6k1/8/8/8/8/8/R7/1R4K1 w - - 0 1", "go nodes 20000", 1},
};

class UciFinalLines : public testing::TestWithParam<EndCase> {};

TEST_P(UciFinalLines, LastLinesAreForTheMovePlayed) {
    const EndCase& c = GetParam();
    int exitCode = -1;
    const Lines output = runUciSession(
        {"setoption name OwnBook value false",
         "setoption name MultiPV value " + std::to_string(c.multiPv), c.position, c.go},
        &exitCode);
    ASSERT_FALSE(output.empty());
    std::string ponder;
    const std::string best = bestMoveOf(lastLineWith(output, "bestmove"), &ponder);
    const Lines lines = thinkingLines(output);
    ASSERT_FALSE(lines.empty());
    const std::string first = lastLineWith(lines, "info depth");
    std::string lastFirst;
    for (const std::string& line : lines)
        if (fieldAfter(line, "multipv") == "1") lastFirst = line;
    EXPECT_EQ(fieldAfter(lastFirst, "pv"), best) << lastFirst;
    EXPECT_FALSE(ponder.empty()) << "no ponder move after " << lastFirst;
    // The ponder move is the second of the line shown, when the line has one
    const std::string shown = lastFirst.substr(lastFirst.find(" pv ") + 4);
    if (shown.find(' ') != std::string::npos) {
        EXPECT_EQ(shown.rfind(best + " " + ponder, 0), 0u) << lastFirst;
    }
    const int lastDepth = std::stoi(fieldAfter(lines.back(), "depth"));
    for (const std::string& line : lines) {
        EXPECT_TRUE(isThinkingLine(line)) << line;
        if (fieldAfter(line, "score") == "cp") {
            const int cp = std::stoi(fieldAfter(line, "cp"));
            EXPECT_LT(std::abs(cp), 16000) << line;
        }
        // The last iteration's secondary lines, filled out from the table
        const std::string pv = line.substr(line.find(" pv ") + 4);
        if (fieldAfter(line, "multipv") != "1" && lastDepth >= 4 &&
            std::stoi(fieldAfter(line, "depth")) == lastDepth) {
            EXPECT_NE(pv.find(' '), std::string::npos) << "a secondary line of one move: " << line;
        }
    }
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciFinalLines, testing::ValuesIn(endCases), caseName<EndCase>);

// "stop" ends an analysis with its final lines, every MultiPV line of them, then the move.
TEST(UciStop, EndsWithTheFinalLinesOfEveryMultiPv) {
    UciProcess program;
    start(program);
    program.send("setoption name OwnBook value false");
    program.send("setoption name MultiPV value 3");
    program.send("position startpos moves e2e4 e7e5 g1f3");
    program.send("go infinite");
    Lines seen;
    EXPECT_FALSE(program.waitFor("bestmove", 1.5, nullptr, &seen));
    program.send("stop");
    const std::size_t before = seen.size();
    std::string best;
    ASSERT_TRUE(program.waitFor("bestmove", 10, &best, &seen));
    const Lines after(seen.begin() + std::ptrdiff_t(before), seen.end() - 1);
    Lines finalLines;
    for (const std::string& line : after)
        if (line.rfind("info depth", 0) == 0 && line.find(" multipv ") != std::string::npos)
            finalLines.push_back(line);
    ASSERT_GE(finalLines.size(), 3u) << testing::PrintToString(after);
    const Lines last(finalLines.end() - 3, finalLines.end());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fieldAfter(last[std::size_t(i)], "multipv"), std::to_string(i + 1)) << last[i];
    EXPECT_EQ(fieldAfter(last[0], "pv"), bestMoveOf(best));
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

// However early "stop" ends an analysis, on any number of threads, the GUI's last word on the move
// played is an exact score: the last line before "bestmove" starts with that move and carries no
// bound, though the lines before it may (a root move falling out of the window as the stop came).
class UciStopLastWord : public testing::TestWithParam<int> {};

TEST_P(UciStopLastWord, IsAnExactScoreForTheMovePlayed) {
    // Middlegames with sharp tactics, where root moves often fall out of the window
    const char* positions[] = {
        "1r1q2k1/2rnbppp/p1bp1n2/3Pp3/NP2P3/4B3/4BPPP/2RQ1RK1 w - - 0 19",
        "3q1rk1/2p1ppb1/n2p2pp/1r1P4/1p1P4/1P4Pb/PB1Q1PBP/2R2RK1 w - - 0 19",
        "rnbq1rk1/1p2ppbp/p1p3p1/8/2PPn3/3B1N2/PP3PPP/R1BQ1RK1 w - - 0 12",
        "r1bq1rk1/pppp4/6pp/3Npn2/2Pn1p2/PP1B1P2/2QK2PP/R1B3NR w - - 0 15",
        "2r1rbk1/1bqn1p1p/p2p1np1/1p1Pp3/P3P3/1N3N1P/1P2QPP1/RBB1R1K1 b - - 0 19",
    };
    UciProcess program;
    start(program);
    program.send("setoption name OwnBook value false");
    program.send("setoption name Threads value " + std::to_string(GetParam()));
    for (const char* position : positions) {
        for (const double wait : {0.05, 0.2, 0.45}) {
            program.send("ucinewgame");
            program.send(std::string("position fen ") + position);
            program.send("go infinite");
            Lines seen;
            program.waitFor("bestmove", wait, nullptr, &seen);
            program.send("stop");
            std::string best;
            ASSERT_TRUE(program.waitFor("bestmove", 30, &best, &seen)) << position;
            std::string last;  // the last line with a score
            for (const std::string& line : seen)
                if (line.rfind("info depth", 0) == 0 && line.find(" score ") != std::string::npos)
                    last = line;
            SCOPED_TRACE(std::string(position) + " stopped after " + std::to_string(wait) + " s");
            ASSERT_TRUE(isThinkingLine(last)) << last;
            EXPECT_EQ(last.find("bound"), std::string::npos) << last;
            EXPECT_EQ(fieldAfter(last, "multipv"), "1") << last;
            EXPECT_EQ(fieldAfter(last, "pv"), bestMoveOf(best)) << last;
        }
    }
    program.send("quit");
    EXPECT_EQ(program.waitExit(10), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciStopLastWord, testing::Values(1, 2, 4),
                         [](const testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Threads";
                         });

// A GUI that sends a new position and search instead of "stop" ends the analysis quietly: the
// only "bestmove" is the answer to the search it asked for.
TEST(UciStop, CommandDuringAnAnalysisEndsItWithoutAMove) {
    const char* commands[] = {"position startpos moves d2d4", "ucinewgame",
                              "setoption name MultiPV value 1"};
    for (const char* command : commands) {
        UciProcess program;
        start(program);
        program.send("setoption name OwnBook value false");
        program.send("position startpos moves e2e4");
        program.send("go infinite");
        Lines seen;
        EXPECT_FALSE(program.waitFor("bestmove", 0.5, nullptr, &seen));
        program.send(command);
        program.send("position startpos moves d2d4");
        program.send("go depth 3");
        std::string best;
        seen.clear();
        ASSERT_TRUE(program.waitFor("bestmove", 10, &best, &seen)) << command;
        program.send("isready");
        ASSERT_TRUE(program.waitFor("readyok", 10, nullptr, &seen)) << command;
        int moves = 0;
        for (const std::string& line : seen) moves += line.rfind("bestmove", 0) == 0;
        EXPECT_EQ(moves, 1) << command << testing::PrintToString(seen);
        // The answer is d4's: a black move
        EXPECT_TRUE(std::string("abcdefgh").find(bestMoveOf(best)[0]) != std::string::npos);
        EXPECT_TRUE(bestMoveOf(best)[1] == '7' || bestMoveOf(best)[1] == '8' ||
                    bestMoveOf(best)[1] == '6' || bestMoveOf(best)[1] == '5')
            << best;
        program.send("quit");
        EXPECT_EQ(program.waitExit(10), 0);
    }
}

}  // namespace
