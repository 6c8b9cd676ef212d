// Playing moves into the game: the engine's search and clock charge, the announcement, the
// game-end tests and the record; taking moves back by replay from the start position.
#pragma once

#include "board/position.h"

// Plays pendingMove, or the engine's own move when the side to move is not opponentSide. The
// caller advances gamePly by 1 afterwards.
void playMove();

// Takes back n plies (1 for "undo", 2 for "remove") by replaying the game from startPosition.
// Refused, changing nothing, when fewer than n plies were played since the start position.
void undoMoves(int n);

// Makes the position the start of a new game record at the current gamePly (the edit dialogue,
// a change of the side to move); what the last search left behind is forgotten with the old one.
void recordStartPosition(const Position& position);
