#include <gtest/gtest.h>

#include "game/gameControl.h"

namespace {

// The third search of a game without a book move switches the books off; earlier misses leave
// them on.
TEST(GameControl, ThirdBookMissSwitchesTheBookOff) {
    const struct {
        int missesBefore;
        int enabledAfter;
    } cases[] = {{0, 1}, {1, 1}, {2, 0}, {5, 0}};
    for (const auto& c : cases) {
        bookEnabled = 1;
        bookMisses = c.missesBefore;
        noteBookMiss();
        EXPECT_EQ(bookMisses, c.missesBefore + 1) << c.missesBefore;
        EXPECT_EQ(bookEnabled, c.enabledAfter) << c.missesBefore;
    }
    bookEnabled = gameControlDefaults.bookEnabled;
    bookMisses = gameControlDefaults.bookMisses;
}

}  // namespace
