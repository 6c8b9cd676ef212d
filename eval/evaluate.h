// The static score of a position, from the side to move's view; a pawn is worth 200.
#pragma once

#include "board/position.h"

// Written only by setGamePhase: 0 opening .. 3 endgame, fixed for a whole search.
extern int gamePhase;
// 1 or 2, from the configuration key "STILE"; read by the evaluation and the search.
extern int playingStyle;
// [colour][piece code][square], rebuilt by setGamePhase for the phase of the root.
extern int pieceSquareTable[2][7][64];

void setGamePhase(const Position& position);
int evaluate(const Position& position);
