// The engine as an interface sees it: whole games between two engine processes through pipes,
// and pondering interrupted by the opponent's move.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/board/boardTestSupport.h"
#include "tests/support/pipedProgram.h"
#include "tests/support/programTexts.h"

namespace {

using Clock = PipedProgram::Clock;

// One falconte process in xboard mode, started where it was built, beside its settings and book.
class Engine : public PipedProgram {
public:
    Engine() : PipedProgram({.executable = FALCONTE_BINARY, .arguments = {"xboard"}}) {}
    void send(const std::string& line) { EXPECT_TRUE(PipedProgram::send(line)) << line; }
    // The next line but start-up's notice of a missing settings file, a line of its own in
    // xboard mode; false when none arrives within the time.
    bool readLine(std::string& line, double seconds) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        do {
            double left = std::chrono::duration<double>(deadline - Clock::now()).count();
            if (!PipedProgram::readLine(line, left)) return false;
        } while (line == NO_CONFIG);
        return true;
    }
    // Sends "quit" and waits for the exit; false when the process hangs or fails.
    bool quit(double seconds) {
        send("quit");
        return waitExit(seconds) == 0;
    }
};

// "12. ... Nf3" or "12. Nf3": an engine's move; returns the move text, or "" for other lines.
std::string engineMove(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
    if (i == 0 || line.compare(i, 2, ". ") != 0) return "";
    i += 2;
    if (line.compare(i, 4, "... ") == 0) i += 4;
    std::string move = line.substr(i);
    if (move.empty() || move.find(' ') != std::string::npos) return "";
    return move;
}
bool isResult(const std::string& line) {
    return line.rfind("1-0", 0) == 0 || line.rfind("0-1", 0) == 0 || line.rfind("1/2-1/2", 0) == 0;
}

struct MatchCase {
    const char* name;
    int movesPerControl;  // "level" moves; 0 = the whole game
    int baseSeconds;
    int incrementHundredths;  // added by the referee to the clock it reports
    int plyCap;
};
// Short enough for the sanitizer build; the clocks are those of fast games.
const MatchCase matchCases[] = {
    {"FortyMovesInOneMinute", 40, 60, 0, 30},
    {"OneMinutePlusOneSecond", 0, 60, 100, 30},
    {"FiveSecondsPlusATenth", 0, 5, 10, 60},
};

class EngineMatch : public testing::TestWithParam<MatchCase> {};

// The referee keeps both clocks as an interface does and reports them with "time" and "otim".
TEST_P(EngineMatch, PlaysAWholeGameWithinItsClock) {
    const MatchCase& c = GetParam();
    Engine engines[2];  // [0] black, [1] white
    ASSERT_TRUE(engines[0].started() && engines[1].started());
    double clockLeft[2] = {c.baseSeconds * 100.0, c.baseSeconds * 100.0};
    for (Engine& engine : engines) {
        engine.send("xboard");
        engine.send("new");
        engine.send("level " + std::to_string(c.movesPerControl) + " " +
                    std::to_string(c.baseSeconds / 60) + " 0");
        engine.send("time " + std::to_string(int(clockLeft[0])));
    }
    engines[1].send("go");  // the engine that got "go" plays the side to move, white

    int side = 1, ply = 0, movesInControl[2] = {0, 0};
    double longestThink = 0, leastLeft = 1e9;
    std::string result;
    auto thinkStart = Clock::now();
    while (ply < c.plyCap && result.empty()) {
        std::string line, move;
        while (move.empty() && result.empty()) {
            ASSERT_TRUE(engines[side].readLine(line, clockLeft[side] / 100.0 + 5.0))
                << "no move from " << (side ? "white" : "black") << " at ply " << ply;
            ASSERT_EQ(line.find("Errore"), std::string::npos) << line;
            move = engineMove(line);
            if (isResult(line)) result = line;
        }
        if (move.empty()) break;
        double used = std::chrono::duration<double>(Clock::now() - thinkStart).count() * 100.0;
        longestThink = std::max(longestThink, used);
        clockLeft[side] -= used;
        leastLeft = std::min(leastLeft, clockLeft[side]);
        ASSERT_GT(clockLeft[side], 0.0)
            << (side ? "white" : "black") << " lost on time at ply " << ply;
        clockLeft[side] += c.incrementHundredths;
        if (c.movesPerControl && ++movesInControl[side] == c.movesPerControl) {
            movesInControl[side] = 0;
            clockLeft[side] += c.baseSeconds * 100.0;
        }
        ++ply;
        // The result line, when the move ended the game, follows the move at once
        if (result.empty() && engines[side].readLine(line, 0.05) && isResult(line)) result = line;
        Engine& other = engines[side ^ 1];
        other.send("time " + std::to_string(int(clockLeft[side ^ 1])));
        other.send("otim " + std::to_string(int(clockLeft[side])));
        other.send(move);
        thinkStart = Clock::now();
        side ^= 1;
    }
    std::printf("[ match    ] %d plies, longest think %.0f hundredths, least clock left %.0f, %s\n",
                ply, longestThink, leastLeft, result.empty() ? "move cap" : result.c_str());
    EXPECT_TRUE(ply >= c.plyCap || !result.empty());
    EXPECT_TRUE(engines[0].quit(10.0)) << "black did not quit";
    EXPECT_TRUE(engines[1].quit(10.0)) << "white did not quit";
}

INSTANTIATE_TEST_SUITE_P(Search, EngineMatch, testing::ValuesIn(matchCases), caseName<MatchCase>);

// The opponent's word arrives while the engine ponders: the ponder search gives way at once.
TEST(EnginePonder, AnswersInputWhilePondering) {
    Engine engine;
    ASSERT_TRUE(engine.started());
    engine.send("xboard");
    engine.send("new");
    engine.send("level 0 1 0");
    engine.send("post");
    engine.send("e2e4");
    std::string line;
    bool moved = false;
    while (!moved) {
        ASSERT_TRUE(engine.readLine(line, 30.0)) << "no answer to e2e4";
        moved = !engineMove(line).empty();
    }
    // From the third ply on, the engine ponders on the opponent's time and names its guess
    bool hint = false;
    while (!hint) {
        ASSERT_TRUE(engine.readLine(line, 10.0)) << "no ponder search";
        hint = line.rfind("Hint: ", 0) == 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    auto asked = Clock::now();
    engine.send("hint");
    bool suggested = false;
    while (!suggested) {
        ASSERT_TRUE(engine.readLine(line, 5.0)) << "no hint while pondering";
        suggested = line.rfind("Suggerisco: ", 0) == 0;
    }
    double waited = std::chrono::duration<double>(Clock::now() - asked).count();
    EXPECT_LT(waited, 1.0) << "the ponder search did not give way promptly";

    engine.send("g1f3");
    moved = false;
    while (!moved) {
        ASSERT_TRUE(engine.readLine(line, 30.0)) << "no answer to the move made while pondering";
        ASSERT_EQ(line.find("Errore"), std::string::npos) << line;
        moved = !engineMove(line).empty();
    }
    EXPECT_EQ(line.rfind("2. ... ", 0), 0u) << line;
    EXPECT_TRUE(engine.quit(10.0));
}

}  // namespace
