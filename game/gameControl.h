// Game-control state: lives for the whole run. The front ends' commands and the game record write
// it and the flags and clock values of the search (search/searchControl.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "board/position.h"
#include "search/searchControl.h"

// The game-control values the program starts with. Start-up and resetGameControl set them all;
// "new" sets the ones a new game begins with (the side, force mode, the book), not the clock.
struct GameControlDefaults {
    int opponentSide;
    int forceMode;
    int postThinking;
    int ponderEnabled;
    int bookEnabled;
    int bookMisses;
    float timeLeft;  // hundredths of a second
    float baseTime;  // seconds
    int movesPerControl;
    int movesToGo;
    double increment;  // hundredths of a second
};
inline constexpr GameControlDefaults gameControlDefaults = {
    .opponentSide = WHITE,
    .forceMode = 0,
    .postThinking = 0,
    .ponderEnabled = 1,
    .bookEnabled = 1,
    .bookMisses = 0,
    .timeLeft = 3000,
    .baseTime = 30,
    .movesPerControl = 0,
    .movesToGo = 0,
    .increment = 0,
};

extern int running;           // the main loop runs while this is above 0
extern int forceMode;         // the engine plays neither side
extern int opponentSide;      // the colour whose moves come from input
extern int gameOver;          // the game has ended or cannot go on
extern int hintRequested;     // "hint" asked; the main loop prints it
extern float baseTime;        // base time of the time control, seconds
extern int movesPerControl;   // moves per time control; 0 = the whole game
extern Move pendingMove;      // the move playMove makes next
extern char commandWord[64];  // the last word read from standard input

// The current position: commands change it in place, the search gets copies.
extern Position currentPosition;

// The game record since its start position. The move of ply p is movesPlayed[p - 1]; its key
// history is the search's keyHistory (search/searchControl.h).
extern Position startPosition;
extern std::vector<Move> movesPlayed;
extern int gamePly;  // the ply about to be played: 1 = white's first move
// The ply of startPosition: undo replays movesPlayed from entry startPly - 1 and never goes back
// beyond it. Set by startGameRecord (game/gameRecord.h) at every set-up.
extern int startPly;

// Grows the record so that keyHistory[lastIndex] and movesPlayed[lastIndex] exist.
void ensureGameRecord(int lastIndex);

// Every game-control value back to its value at program start (the record's storage excepted),
// with no front end installed: at start-up, and for tests and fuzzing that run many sessions in
// one process.
void resetGameControl();
