// Captures and queen promotions for the quiescence search, and the static exchange that values
// them.
#pragma once

#include "board/position.h"
#include "board/squareSets.h"

// Clears the list and appends the captures of sideToMove and its pawns' advances to the last rank,
// every promotion to a queen only, every score 0; the quiescence search scores and sifts them.
void generateCaptures(const Position& position, MoveList& list);

// Estimated gain for colour side of capturing on square with the piece standing on from.
int staticExchange(int square, const Position& position, int side, int from);
// The same with the position's occupied squares (occupiedSquares) already gathered.
int staticExchange(int square, const Position& position, int side, int from, SquareSet occupied);
