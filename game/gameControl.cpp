#include "game/gameControl.h"

#include "game/gameRecord.h"

namespace {

constexpr int BOOK_MISS_LIMIT = 3;  // searches without a book move before it is left

}  // namespace

int opponentSide = gameControlDefaults.opponentSide;
int gameOver = 0;
int xboardMode = 0;
int bookEnabled = gameControlDefaults.bookEnabled;
int bookMisses = gameControlDefaults.bookMisses;

Position currentPosition = {};
Position startPosition = {};
std::vector<Move> movesPlayed;
std::vector<HashKey> keyHistory;
int gamePly = 1;
int startPly = 1;

void noteBookMiss() {
    if (++bookMisses >= BOOK_MISS_LIMIT) bookEnabled = 0;
}

void ensureGameRecord(int lastIndex) {
    // Grown in steps, so that a long game does not reallocate at every move.
    std::size_t wanted = std::size_t(lastIndex) + 1;
    if (keyHistory.size() < wanted) keyHistory.resize(wanted + 600, HashKey{0, 0});
    if (movesPlayed.size() < wanted) movesPlayed.resize(wanted + 600, 0);
}

void resetGameControl() {
    const GameControlDefaults& defaults = gameControlDefaults;
    xboardMode = 0;
    opponentSide = defaults.opponentSide;
    gameOver = 0;
    bookEnabled = defaults.bookEnabled;
    bookMisses = defaults.bookMisses;
    gamePly = 1;
    startPly = 1;
    gameSearch.forgetLastSearch();
}
