#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/gameControl.h"
#include "system/clock.h"
#include "system/inputPolling.h"
#include "tests/search/searchTestSupport.h"
#include "xboard/thinking.h"
#include "xboard/xboardState.h"

namespace {

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class Thinking : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        savedPosition = currentPosition;
    }
    void TearDown() override {
        currentPosition = savedPosition;
        SearchTest::TearDown();
    }
    // The report's root and its variation: the moves, each generated in the position the one
    // before left.
    void setLine(Position position, const std::string& moves) {
        report.root = position;
        int i = 0;
        size_t start = 0;
        while (start < moves.size()) {
            size_t end = moves.find(' ', start);
            if (end == std::string::npos) end = moves.size();
            std::string text = moves.substr(start, end - start);
            Move move = generatedMove(position, text);
            ASSERT_NE(move, 0u) << text;
            report.pv[i++] = move;
            playMoves(position, text);
            start = end + 1;
        }
        report.pv[i] = 0;
    }
    std::string print(int score, int64_t nodes, int iteration) {
        report.score = score;
        report.start = readClock();
        report.nodes = nodes;
        report.depth = iteration;
        testing::internal::CaptureStdout();
        printThinking(report);
        return testing::internal::GetCapturedStdout();
    }
    Position savedPosition{};
    SearchResult report;
};

// Everything but the time field, which depends on the clock.
struct LineCase {
    const char* name;
    const char* fields;
    const char* line;
    int score;
    const char* head;  // iteration and score fields
    const char* tail;  // nodes and variation
};
const LineCase lineCases[] = {
    {"WhiteToMove", START_FIELDS, "e2e4 e7e5 g1f3", 50, "   5     25 ",
     "  45678   1. e4 e5 2. Nf3\n"},
    {"NegativeTruncatesTowardZero", START_FIELDS, "e2e4", -401, "   5   -200 ",
     "  45678   1. e4\n"},
    {"MateScoreConvertedLikeAnyOther", START_FIELDS, "e2e4", 666660, "   5  333330 ",
     "  45678   1. e4\n"},
    {"BlackToMoveStartsWithEllipsis", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -",
     "e7e5 g1f3", 0, "   5      0 ", "  45678   1. ... e5 2. Nf3\n"},
    {"EmptyVariation", START_FIELDS, "", 0, "   5      0 ", "  45678  \n"},
};

class ThinkingLine : public Thinking, public testing::WithParamInterface<LineCase> {};

TEST_P(ThinkingLine, Format) {
    const LineCase& c = GetParam();
    currentPosition = positionFrom(c.fields);
    setLine(currentPosition, c.line);
    std::string output = print(c.score, 45678, 5);
    const std::string head = c.head, tail = c.tail;
    ASSERT_GE(output.size(), head.size() + 7 + tail.size()) << output;
    EXPECT_EQ(output.substr(0, head.size()), head);
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail);
    // The time field: right-aligned in seven characters, a few hundredths at most
    std::string time = output.substr(head.size(), output.size() - head.size() - tail.size());
    EXPECT_EQ(time.size(), 7u) << output;
    EXPECT_LE(std::atoi(time.c_str()), 10);
}

INSTANTIATE_TEST_SUITE_P(Thinking, ThinkingLine, testing::ValuesIn(lineCases), caseName<LineCase>);

TEST_F(Thinking, FailMarksReplaceTheLine) {
    currentPosition = positionFrom(START_FIELDS);
    setLine(currentPosition, "e2e4");
    for (int bound : {1, -1}) {
        testing::internal::CaptureStdout();
        report.score = 30;
        report.start = readClock();
        report.nodes = 100;
        report.depth = 6;
        report.bound = bound;
        XboardFrontEnd(0).thinking(report);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), bound > 0 ? "++\n" : "--\n");
    }
}

// The reply a ponder search starts from is xboard's hint, in the notation of the position it is
// played in; shown only with the thinking output.
TEST_F(Thinking, PonderReplyIsTheHintWhilePosting) {
    Position position = positionFrom(START_FIELDS);
    playMoves(position, "e2e4");
    for (int post : {1, 0}) {
        postThinking = post;
        testing::internal::CaptureStdout();
        XboardFrontEnd(1).ponderReply(position, generatedMove(position, "e7e5"));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), post ? "Hint: e5\n" : "") << post;
    }
}

TEST_F(Thinking, LineEndsBeforeAMoveOfAnotherPosition) {
    currentPosition = positionFrom(START_FIELDS);
    setLine(currentPosition, "e2e4 e7e5");
    // A leftover white move where black is to move, then a legal-looking one after it
    report.pv[1] = generatedMove(positionFrom(START_FIELDS), "d2d4");
    report.pv[2] = generatedMove(positionFrom(START_FIELDS), "g1f3");
    report.pv[3] = 0;
    std::string output = print(10, 1, 3);
    EXPECT_TRUE(endsWith(output, "     1   1. e4\n")) << output;
}

TEST_F(Thinking, PonderLineStartsAfterThePredictedMove) {
    currentPosition = positionFrom(START_FIELDS);
    playMoves(currentPosition, "e2e4");
    // A ponder search's root: the position after the reply it expects
    Position root = currentPosition;
    playMoves(root, "e7e5");
    setLine(root, "g1f3 b8c6");
    std::string output = print(10, 1, 3);
    EXPECT_TRUE(endsWith(output, "     1   1. Nf3 Nc6\n")) << output;
}

TEST_F(Thinking, VariationStopsAtFortyTwoPlaces) {
    currentPosition = positionFrom(START_FIELDS);
    std::string moves;
    for (int i = 0; i < 12; ++i) moves += "g1f3 g8f6 f3g1 f6g8 ";
    moves.pop_back();
    setLine(currentPosition, moves);
    std::string output = print(0, 1, 9);
    EXPECT_NE(output.find(" 21. Nf3 Nf6\n"), std::string::npos) << output;
    EXPECT_EQ(output.find(" 22."), std::string::npos) << output;
}

}  // namespace

// A word waiting stops a search only where someone can have typed it for that search: an
// interface, a ponder search or an analysis; the engine's own move in console play runs on.
TEST(InputPending, ConsolePlayIsNeverInterrupted) {
    resetGameControl();
    resetXboardState();
    setInputText("e2e4\n");
    EXPECT_EQ(inputPending(0), 0);
    EXPECT_NE(inputPending(1), 0);  // a ponder search
    analyseMode = 1;
    EXPECT_NE(inputPending(0), 0);
    analyseMode = 0;
    xboardMode = 1;
    EXPECT_NE(inputPending(0), 0);
    resetGameControl();
    resetXboardState();
    useStandardInput();
}
