// The game core that both front ends share: the game and its record, whose side the interface
// plays, the books' state, and whether an interface drives the program. Lives for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "board/position.h"

// The values a game starts with. Start-up and resetGameControl set them all; "new" sets them
// again (the opponent's side and the book).
struct GameControlDefaults {
    int opponentSide;
    int bookEnabled;
    int bookMisses;
};
inline constexpr GameControlDefaults gameControlDefaults = {
    .opponentSide = WHITE,
    .bookEnabled = 1,
    .bookMisses = 0,
};

extern int opponentSide;  // the colour whose moves come from input
extern int gameOver;      // the game has ended or cannot go on
// An interface drives the program: set by the argument "xboard" and the command "xboard", and by
// the UCI session (a UCI GUI is an interface too). Messages then end their own lines, and the time
// budget keeps a reserve.
extern int xboardMode;
// The opening books are consulted; each search that could have played from them and found
// nothing is a miss, and the third miss of a game switches them off (noteBookMiss).
extern int bookEnabled;
extern int bookMisses;
void noteBookMiss();

// The current position: commands change it in place, the search gets copies.
extern Position currentPosition;

// The game record since its start position. The move of ply p is movesPlayed[p - 1]; keyHistory
// holds the repetition history: entry p the key of the position in which the move of ply p is
// made.
extern Position startPosition;
extern std::vector<Move> movesPlayed;
extern std::vector<HashKey> keyHistory;
extern int gamePly;  // the ply about to be played: 1 = white's first move
// The ply of startPosition: undo replays movesPlayed from entry startPly - 1 and never goes back
// beyond it. Set by startGameRecord (game/gameRecord.h) at every set-up.
extern int startPly;

// Grows the record so that keyHistory[lastIndex] and movesPlayed[lastIndex] exist.
void ensureGameRecord(int lastIndex);

// Every game-control value back to its value at program start (the record's storage excepted):
// at start-up, and for tests and fuzzing that run many sessions in one process.
void resetGameControl();
