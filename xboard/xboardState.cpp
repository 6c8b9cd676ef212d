/*
 * Holds the state that the main loop, playMove and the search requests share, copies the clock
 * part into each request, and can put it all back to the start values.
 */
#include "xboard/xboardState.h"

#include "game/gameControl.h"

int running = 1;
int forceMode = xboardDefaults.forceMode;
int hintRequested = 0;
Move pendingMove = 0;
char commandWord[64] = {};

int analyseMode = 0;
int postThinking = xboardDefaults.postThinking;
int ponderEnabled = xboardDefaults.ponderEnabled;

// In hundredths, while baseTime is in seconds: playMove adds baseTime * 100 at a time control, so
// 30 gives 3000.
float timeLeft = xboardDefaults.timeLeft;
int movesToGo = xboardDefaults.movesToGo;
double increment = xboardDefaults.increment;
float baseTime = xboardDefaults.baseTime;
int movesPerControl = xboardDefaults.movesPerControl;

// A snapshot: playMove charges timeLeft only once the search has returned.
SearchClock engineClock() {
    SearchClock clock;
    clock.timeLeft = timeLeft;
    clock.movesToGo = movesToGo;
    clock.increment = increment;
    clock.ponderEnabled = ponderEnabled;
    clock.guiReserve = xboardMode;
    return clock;
}

// Leaves xboardMode as it is.
void resetXboardState() {
    const XboardDefaults& defaults = xboardDefaults;
    running = 1;
    forceMode = defaults.forceMode;
    hintRequested = 0;
    pendingMove = 0;
    commandWord[0] = '\0';
    analyseMode = 0;
    postThinking = defaults.postThinking;
    ponderEnabled = defaults.ponderEnabled;
    timeLeft = defaults.timeLeft;
    movesToGo = defaults.movesToGo;
    increment = defaults.increment;
    baseTime = defaults.baseTime;
    movesPerControl = defaults.movesPerControl;
}
