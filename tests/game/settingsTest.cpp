// The settings table as a reset uses it, and the names it is looked up by.
#include <gtest/gtest.h>

#include <cstring>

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
