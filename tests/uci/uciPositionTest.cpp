// "position" as GUIs send it: the whole game again before every search. A game that extends the
// current one plays only its new moves; the record must come out as if the game had been sent
// once, and what the last search expected must survive exactly when the game went on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/geometry.h"
#include "board/makeMove.h"
#include "board/notation.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "search/hashTables.h"
#include "tests/board/boardTestSupport.h"
#include "uci/uciPosition.h"
#include "uci/uciText.h"

namespace {

// The game record as undo and the repetition test see it.
struct Record {
    HashKey key;
    int gamePly;
    int startPly;
    std::vector<Move> moves;
    std::vector<HashKey> keys;

    bool operator==(const Record& other) const {
        if (!(key == other.key) || gamePly != other.gamePly || startPly != other.startPly ||
            moves != other.moves || keys.size() != other.keys.size())
            return false;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (!(keys[i] == other.keys[i])) return false;
        return true;
    }
};

Record currentRecord() {
    Record record{currentPosition.key, gamePly, startPly, {}, {}};
    for (int ply = startPly; ply < gamePly; ++ply) record.moves.push_back(movesPlayed[ply - 1]);
    for (int ply = 0; ply <= gamePly; ++ply) record.keys.push_back(keyHistory[ply]);
    return record;
}

void sendPosition(const std::string& line) {
    const Words words = splitWords(line);
    ASSERT_FALSE(words.empty());
    ASSERT_EQ(words[0], "position");
    positionCommand(words, 1);
}

class UciPositionSteps : public testing::Test {
protected:
    void SetUp() override {
        if (transpositionTable == nullptr) {
            ASSERT_EQ(allocateHashTables(), 1);
        }
        initGeometry();
        resetSearchState(gameSearch);
        ASSERT_TRUE(setupPosition(INITIAL_POSITION));
    }
    void TearDown() override { resetGameControl(); }
};

struct StepsCase {
    const char* name;
    std::vector<std::string> steps;  // position commands sent one after the other
};

const StepsCase stepsCases[] = {
    {"GameGoesOn",
     {"position startpos moves e2e4 e7e5", "position startpos moves e2e4 e7e5 g1f3 b8c6",
      "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5"}},
    {"SameGameAgain", {"position startpos moves d2d4", "position startpos moves d2d4"}},
    {"Takeback", {"position startpos moves e2e4 e7e5 g1f3", "position startpos moves e2e4 e7e5"}},
    {"AnotherLine", {"position startpos moves e2e4 e7e5", "position startpos moves d2d4 d7d5"}},
    {"RepetitionsInSteps",
     {"position startpos moves g1f3 g8f6", "position startpos moves g1f3 g8f6 f3g1 f6g8",
      "position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1"}},
    {"AnotherStart",
     {"position startpos moves e2e4", "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4"}},
    {"SameBoardOtherHalfmoveClock",
     {"position fen 4k3/8/8/8/8/8/8/R3K3 w - - 0 1 moves a1a2",
      "position fen 4k3/8/8/8/8/8/8/R3K3 w - - 30 40 moves a1a2 e8d7"}},
    {"BlackStartsThenGoesOn",
     {"position fen 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1 moves e8d7",
      "position fen 4k3/8/8/8/8/8/4P3/4K3 b - - 0 1 moves e8d7 e2e4 d7e6"}},
};

class UciPositionStepsTable : public UciPositionSteps,
                              public testing::WithParamInterface<StepsCase> {};

TEST_P(UciPositionStepsTable, LeaveTheRecordTheLastCommandAloneLeaves) {
    for (const std::string& step : GetParam().steps) sendPosition(step);
    const Record stepwise = currentRecord();
    EXPECT_EQ(positionIsConsistent(currentPosition), 1);

    resetGameControl();
    ASSERT_TRUE(setupPosition(INITIAL_POSITION));
    sendPosition(GetParam().steps.back());
    EXPECT_TRUE(stepwise == currentRecord());
}

INSTANTIATE_TEST_SUITE_P(Uci, UciPositionStepsTable, testing::ValuesIn(stepsCases),
                         caseName<StepsCase>);

// After a search, the game that goes on with its move and the reply it expected keeps that line
// for the next search; a game that went elsewhere forgets it.
TEST_F(UciPositionSteps, TheLastSearchSurvivesOnlyWhenTheGameGoesOn) {
    const std::string game = "position startpos moves e2e4 e7e5 g1f3";
    sendPosition(game);
    SearchRequest search = gameSearchRequest(0);
    search.depth = 4;
    const Move best = gameSearch.search(search).move;
    const Move reply = gameSearch.expectedReply();
    ASSERT_NE(best, 0u);
    ASSERT_NE(reply, 0u);

    sendPosition(game + " " + coordinateText(best) + " " + coordinateText(reply));
    EXPECT_EQ(gameSearch.expectedReply(), reply);
    EXPECT_EQ(currentPosition.lastMove, reply);

    sendPosition("position startpos moves d2d4");
    EXPECT_EQ(gameSearch.expectedReply(), 0u);
}

}  // namespace
