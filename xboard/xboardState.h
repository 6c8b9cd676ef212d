// What only the xboard/console program keeps: its main loop's state, the engine's clock and time
// control, and the flags its commands set for the searches it starts.
#pragma once

#include "board/position.h"
#include "search/searchRequest.h"

// The values the program starts with. Start-up and resetXboardState set them all; "new" sets the
// ones a new game begins with (force mode), not the clock.
struct XboardDefaults {
    int forceMode;
    int postThinking;
    int ponderEnabled;
    float timeLeft;  // hundredths of a second
    float baseTime;  // seconds
    int movesPerControl;
    int movesToGo;
    double increment;  // hundredths of a second
};
inline constexpr XboardDefaults xboardDefaults = {
    .forceMode = 0,
    .postThinking = 0,
    .ponderEnabled = 1,
    .timeLeft = 3000,
    .baseTime = 30,
    .movesPerControl = 0,
    .movesToGo = 0,
    .increment = 0,
};

extern int running;           // the main loop runs while this is above 0
extern int forceMode;         // the engine plays neither side
extern int hintRequested;     // "hint" asked; the main loop prints it
extern Move pendingMove;      // the move playMove makes next
extern char commandWord[64];  // the last word read from standard input

// The flags of the searches the program starts.
extern int analyseMode;    // "analyze": searches that only input ends
extern int postThinking;   // thinking output on
extern int ponderEnabled;  // thinking on the opponent's time allowed ("hard")

// The engine's clock and the time control.
extern float timeLeft;       // hundredths of a second
extern int movesToGo;        // moves before the next time control; 0 = the rest of the game
extern double increment;     // hundredths of a second added to the engine's clock per move; a
                             // double, so that every whole-second increment is exact in it
extern float baseTime;       // base time of the time control, seconds
extern int movesPerControl;  // moves per time control; 0 = the whole game

// The clock as the search's time rules read it.
SearchClock engineClock();

// Every value above back to its value at program start.
void resetXboardState();
