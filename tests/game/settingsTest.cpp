// The settings table as the command line and a reset use it, and the names it is looked up by.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "book/book.h"
#include "eval/evaluate.h"
#include "game/settings.h"
#include "search/hashTables.h"
#include "search/playingLevel.h"
#include "search/searchThreads.h"
#include "tests/board/boardTestSupport.h"

namespace {

// Each case starts from one megabyte of tables, one thread and full strength, and puts back the
// start-up sizes after it.
class SettingsState : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(setHashSize(1), 1);
        setSearchThreads(1);
        resetSettings();
    }
    void TearDown() override {
        setHashSize(8);
        setSearchThreads(1);
        resetSettings();
    }
};

struct CommandLineCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    int hash;                            // megabytes the tables are sized for
    int threads;
    int limited;
    int elo;
};

const CommandLineCase commandLineCases[] = {
    {"NoArguments", {}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashFirst", {"hash", "2"}, 2, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashAfterAFirstWord", {"xboard", "hash", "2"}, 2, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashAfterTheFirstTwoWordsIgnored",
     {"uci", "threads", "hash", "2"},
     1,
     1,
     0,
     DEFAULT_LEVEL_ELO},
    {"HashTwiceTheSecondSizes", {"hash", "hash", "2"}, 2, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashAsTheLastWordIgnored", {"uci", "hash"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashZeroIgnored", {"hash", "0"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashAboveTheMostIgnored", {"hash", "4295"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashWithAUnitIgnored", {"hash", "2MB"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"HashWithAPlusSign", {"hash", "+2"}, 2, 1, 0, DEFAULT_LEVEL_ELO},
    {"ThreadsAnywhere", {"xboard", "hash", "2", "threads", "3"}, 2, 3, 0, DEFAULT_LEVEL_ELO},
    {"ThreadsZeroIgnored", {"threads", "0"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"ThreadsNegativeIgnored", {"threads", "-2"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"EloSetsTheLevel", {"uci", "elo", "1200"}, 1, 1, 1, 1200},
    {"EloBelowTheLevelsIsTheLowest", {"elo", "100"}, 1, 1, 1, MIN_LEVEL_ELO},
    {"EloAtTheLargestNumberIsTheHighest", {"elo", "1000000"}, 1, 1, 1, MAX_LEVEL_ELO},
    {"EloPastTheLargestNumberIgnored", {"elo", "1000001"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"EloZeroAfterALevelIsFullStrength", {"elo", "1200", "elo", "0"}, 1, 1, 0, 1200},
    {"EloNotANumberIgnored", {"elo", "strong"}, 1, 1, 0, DEFAULT_LEVEL_ELO},
    {"AllThree", {"hash", "2", "threads", "2", "elo", "900"}, 2, 2, 1, 900},
    {"WordsInAnotherCaseIgnored",
     {"HASH", "2", "Threads", "2", "ELO", "900"},
     1,
     1,
     0,
     DEFAULT_LEVEL_ELO},
};

class SettingsCommandLine : public SettingsState,
                            public testing::WithParamInterface<CommandLineCase> {};

TEST_P(SettingsCommandLine, AppliesItsWords) {
    const CommandLineCase& c = GetParam();
    std::vector<const char*> argv = {"falconte"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    applyCommandLine(int(argv.size()), argv.data());
    EXPECT_EQ(hashMegabytes, c.hash);
    EXPECT_EQ(searchThreadCount(), c.threads);
    EXPECT_EQ(levelLimited, c.limited);
    EXPECT_EQ(levelElo, c.elo);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsCommandLine, testing::ValuesIn(commandLineCases),
                         caseName<CommandLineCase>);

// The style, the level and the book names go back to their defaults; the tables and the threads,
// which the program has sized, keep their sizes.
TEST_F(SettingsState, ResetPutsBackEverythingButTheResources) {
    ASSERT_EQ(setHashSize(2), 1);
    setSearchThreads(2);
    playingStyle = 2;
    levelLimited = 1;
    levelElo = 1200;
    std::strcpy(startBookName, "mine.obk");
    eliteBookName[0] = '\0';
    resetSettings();
    EXPECT_EQ(playingStyle, 1);
    EXPECT_EQ(levelLimited, 0);
    EXPECT_EQ(levelElo, DEFAULT_LEVEL_ELO);
    EXPECT_EQ(gameLevelElo(), 0);
    EXPECT_STREQ(startBookName, "Start.obk");
    EXPECT_STREQ(eliteBookName, "Elite.obk");
    EXPECT_EQ(hashMegabytes, 2);
    EXPECT_EQ(searchThreadCount(), 2);
}

// The limit on the play is a UCI option and no key of the file, which sets it through the rating.
TEST(SettingsLookUp, LimitStrengthIsAnOptionWithoutAFileKey) {
    const Setting* limit = settingOfOption("uci_limitstrength");
    ASSERT_NE(limit, nullptr);
    EXPECT_STREQ(limit->optionName, "UCI_LimitStrength");
    EXPECT_EQ(limit->kind, SettingKind::CHECK);
    EXPECT_EQ(limit->fileKey, nullptr);
    EXPECT_EQ(settingOfFileKey("UCI_LimitStrength"), nullptr);
    EXPECT_EQ(settingOfFileKey("LIVELLO_ELO"), settingOfOption("UCI_Elo"));
}

}  // namespace
