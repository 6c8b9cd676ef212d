// Playing levels as a GUI meets them: every "go" answered with a legal move within the move's
// time, whether it is a game move, an analysis ended by "stop" or a ponder search ended by
// "ponderhit"; and a level that is not switched on changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "search/playingLevel.h"
#include "tests/board/boardTestSupport.h"
#include "tests/uci/uciTestSupport.h"

namespace {

// Generous: they bound a program that no longer answers, they do not measure it.
constexpr double ANSWER_SECONDS = 30;

// The budget "debug on" tells for a move: "info string tempo per la mossa N ms".
long long toldBudget(const std::vector<std::string>& lines) {
    const std::string told = lastLineWith(lines, "info string tempo per la mossa ");
    return told.empty() ? -1 : std::stoll(told.substr(told.rfind(' ', told.size() - 4) + 1));
}

// The move of a bestmove line, checked legal in the position and played there.
void playAnswer(Position& position, const std::string& line, std::string& moves) {
    const std::string text = bestMoveOf(line);
    const Move move = generatedMove(position, text);
    ASSERT_NE(move, 0u) << line;
    ASSERT_EQ(makeMove(position, move), 1) << line;
    moves += " " + text;
}

class UciLevel : public testing::TestWithParam<int> {};

// "go infinite" until "stop" and "go ponder" until "ponderhit"; then a game of the level against
// itself under a clock: every move legal, every answer within the budget the engine set itself,
// and never more nodes than the level allows (one check interval of slack).
TEST_P(UciLevel, AnswersEveryGoWithALegalMoveInTime) {
    const int elo = GetParam();
    UciProcess program({"uci"}, true);
    ASSERT_TRUE(program.started());
    program.send("uci");
    ASSERT_TRUE(program.waitFor("uciok", ANSWER_SECONDS));
    program.send("setoption name UCI_LimitStrength value true");
    program.send("setoption name UCI_Elo value " + std::to_string(elo));
    program.send("debug on");
    std::string line;
    // An analysis until "stop", and a ponder search until "ponderhit"
    const std::string opening = "e2e4 e7e5";
    for (const char* go : {"go infinite", "go ponder wtime 5000 btime 5000"}) {
        program.send("position startpos moves " + opening);
        program.send(go);
        ASSERT_TRUE(program.waitFor("info depth ", ANSWER_SECONDS)) << go;
        program.send(std::string(go) == "go infinite" ? "stop" : "ponderhit");
        ASSERT_TRUE(program.waitFor("bestmove", ANSWER_SECONDS, &line)) << go;
        Position answered = positionFrom(START_FIELDS);
        std::string played;
        playMoves(answered, opening);
        playAnswer(answered, line, played);
    }

    Position position = positionFrom(START_FIELDS);
    std::string moves;
    const int64_t nodeLimit = playingLevel(elo).nodes;
    for (int ply = 0; ply < 40 && mateStatus(position) == NO_MATE; ++ply) {
        program.send("position startpos" + (moves.empty() ? "" : " moves" + moves));
        program.send("go wtime 60000 btime 60000 winc 500 binc 500");
        std::vector<std::string> seen;
        ASSERT_TRUE(program.waitFor("bestmove", ANSWER_SECONDS, &line, &seen)) << moves;
        std::string last;  // the last line with the search's nodes and time; a book move has none
        long long firstIteration = 0;  // the nodes of the first iteration's lines, all of them
        for (const std::string& info : seen) {
            if (info.rfind("info depth ", 0) != 0 || fieldAfter(info, "nodes").empty()) continue;
            last = info;
            if (fieldAfter(info, "depth") == "1" && !fieldAfter(info, "multipv").empty())
                firstIteration = std::stoll(fieldAfter(info, "nodes"));
        }
        if (!last.empty()) {
            // The first iteration completes whatever the limit: the level chooses among its lines
            EXPECT_LE(std::stoll(fieldAfter(last, "nodes")),
                      std::max<long long>(nodeLimit, firstIteration) + 2 * 600)
                << last;
            const long long budget = toldBudget(seen);
            ASSERT_GT(budget, 0) << moves;
            EXPECT_LE(std::stoll(fieldAfter(last, "time")), budget) << last;
        }
        playAnswer(position, line, moves);
    }

    program.send("quit");
    EXPECT_EQ(program.waitExit(ANSWER_SECONDS), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciLevel, testing::Values(MIN_LEVEL_ELO, 1200, 1600),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Elo" + std::to_string(param.param);
                         });

// Under a clock, as with a depth, a level searches all its lines and chooses among them: over
// repeated searches of one position its move varies, in every band of the scale. The positions
// have several moves of about equal worth at the level's depth.
struct VariedCase {
    const char* name;
    int elo;
    const char* position;
    const char* go;
};
const VariedCase variedCases[] = {
    {"Elo400ByClock", MIN_LEVEL_ELO,
     "position fen r1bq1rk1/pppp4/6pp/3Npn2/2Pn1p2/PP1B1P2/2QK2PP/R1B3NR w - - 4 15",
     "go wtime 700 btime 700"},
    {"Elo400ByMoveTime", MIN_LEVEL_ELO,
     "position fen r1bq1rk1/pppp4/6pp/3Npn2/2Pn1p2/PP1B1P2/2QK2PP/R1B3NR w - - 4 15",
     "go movetime 500"},
    {"Elo1000ByMoveTime", 1000, "position startpos", "go movetime 300"},
    {"Elo1400ByClock", 1400, "position startpos", "go wtime 2000 btime 2000"},
    {"Elo1800ByClock", 1800, "position startpos", "go wtime 60000 btime 60000 winc 500 binc 500"},
};

// The program after its handshake, playing at the level with its books silent.
void startAtLevel(UciProcess& program, int elo) {
    ASSERT_TRUE(program.started());
    program.send("uci");
    ASSERT_TRUE(program.waitFor("uciok", ANSWER_SECONDS));
    program.send("setoption name OwnBook value false");
    program.send("setoption name UCI_LimitStrength value true");
    program.send("setoption name UCI_Elo value " + std::to_string(elo));
}

class UciLevelUnderAClock : public testing::TestWithParam<VariedCase> {};

TEST_P(UciLevelUnderAClock, ChoosesAmongAllItsLines) {
    const VariedCase& c = GetParam();
    UciProcess program;
    ASSERT_NO_FATAL_FAILURE(startAtLevel(program, c.elo));
    const int lines = playingLevel(c.elo).lines;
    std::set<std::string> chosen;
    for (int attempt = 0; attempt < 20; ++attempt) {
        program.send(c.position);
        program.send(c.go);
        std::string best;
        std::vector<std::string> seen;
        ASSERT_TRUE(program.waitFor("bestmove", ANSWER_SECONDS, &best, &seen));
        chosen.insert(bestMoveOf(best));
        int shown = 0;  // the most lines one iteration showed
        for (const std::string& line : seen)
            if (line.rfind("info depth ", 0) == 0 && !fieldAfter(line, "multipv").empty())
                shown = std::max(shown, std::stoi(fieldAfter(line, "multipv")));
        EXPECT_EQ(shown, lines) << "attempt " << attempt;
    }
    EXPECT_GE(chosen.size(), 2u) << "always " << *chosen.begin();
    program.send("quit");
    EXPECT_EQ(program.waitExit(ANSWER_SECONDS), 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciLevelUnderAClock, testing::ValuesIn(variedCases),
                         [](const testing::TestParamInfo<VariedCase>& param) {
                             return std::string(param.param.name);
                         });

// Engines started together, as a GUI's tournament or a reloaded page starts them, draw their own
// choices: two programs started within moments of each other, each asked the same searches at a
// level, do not answer them all alike.
TEST(UciLevelSeed, ProgramsStartedTogetherChooseDifferently) {
    UciProcess first;
    UciProcess second;
    std::string answers[2];
    int index = 0;
    for (UciProcess* program : {&first, &second}) {
        ASSERT_NO_FATAL_FAILURE(startAtLevel(*program, 1000));
        for (int search = 0; search < 10; ++search) {
            program->send("position startpos");
            program->send("go movetime 300");
            std::string best;
            ASSERT_TRUE(program->waitFor("bestmove", ANSWER_SECONDS, &best));
            answers[index] += bestMoveOf(best) + " ";
        }
        program->send("quit");
        EXPECT_EQ(program->waitExit(ANSWER_SECONDS), 0);
        ++index;
    }
    EXPECT_NE(answers[0], answers[1]);
}

// UCI_Elo alone, or a level switched off again, leaves the search as it is: node for node what a
// session that never heard of levels searches.
TEST(UciLevelOff, SearchesNodeForNode) {
    const std::vector<std::string> search = {"setoption name OwnBook value false",
                                             "position startpos moves e2e4 c7c5", "go depth 6"};
    auto nodesOf = [](const std::vector<std::string>& lines) {
        return fieldAfter(lastLineWith(lines, "info depth 6 "), "nodes");
    };
    const std::string plain = nodesOf(runUciSession(search));
    ASSERT_FALSE(plain.empty());
    std::vector<std::string> eloOnly = {"setoption name UCI_Elo value 800"};
    eloOnly.insert(eloOnly.end(), search.begin(), search.end());
    EXPECT_EQ(nodesOf(runUciSession(eloOnly)), plain);
    std::vector<std::string> switchedOff = {"setoption name UCI_LimitStrength value true",
                                            "setoption name UCI_LimitStrength value false"};
    switchedOff.insert(switchedOff.end(), search.begin(), search.end());
    EXPECT_EQ(nodesOf(runUciSession(switchedOff)), plain);
    // Analysis is at full strength, with the level on
    std::vector<std::string> analysis = {"setoption name UCI_LimitStrength value true",
                                         "setoption name UCI_AnalyseMode value true"};
    analysis.insert(analysis.end(), search.begin(), search.end());
    EXPECT_EQ(nodesOf(runUciSession(analysis)), plain);
}

}  // namespace
