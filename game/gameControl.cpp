#include "game/gameControl.h"

int running = 1;
int forceMode = gameControlDefaults.forceMode;
int opponentSide = gameControlDefaults.opponentSide;
int gameOver = 0;
int hintRequested = 0;
float baseTime = gameControlDefaults.baseTime;
int movesPerControl = gameControlDefaults.movesPerControl;
Move pendingMove = 0;
char commandWord[64] = {};

Position currentPosition = {};
Position startPosition = {};
std::vector<Move> movesPlayed;
int gamePly = 1;
int startPly = 1;

void ensureGameRecord(int lastIndex) {
    ensureKeyHistory(lastIndex);
    std::size_t wanted = std::size_t(lastIndex) + 1;
    if (movesPlayed.size() < wanted) movesPlayed.resize(wanted + 600, 0);
}

void resetGameControl() {
    const GameControlDefaults& defaults = gameControlDefaults;
    frontEnd = silentFrontEnd;
    running = 1;
    xboardMode = 0;
    forceMode = defaults.forceMode;
    opponentSide = defaults.opponentSide;
    gameOver = 0;
    postThinking = defaults.postThinking;
    ponderEnabled = defaults.ponderEnabled;
    pondering = 0;
    ponderDone = 0;
    ponderMove = 0;
    analyseMode = 0;
    hintRequested = 0;
    bookEnabled = defaults.bookEnabled;
    bookMisses = defaults.bookMisses;
    timeLeft = defaults.timeLeft;
    baseTime = defaults.baseTime;
    movesPerControl = defaults.movesPerControl;
    movesToGo = defaults.movesToGo;
    increment = defaults.increment;
    pendingMove = 0;
    commandWord[0] = '\0';
    gamePly = 1;
    startPly = 1;
}
