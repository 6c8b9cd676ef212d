// Whether a colour attacks a square: walks the board from the square, stops at the first attacker.
#pragma once

#include "board/position.h"

// Bishops and queens on the diagonals, pawns and the king diagonally adjacent.
int diagonalAttacks(int square, const Position& position, int colour);
// Rooks and queens on the rank and file, the king orthogonally adjacent.
int straightAttacks(int square, const Position& position, int colour);
int knightAttacks(int square, const Position& position, int colour);
int isSquareAttacked(int square, const Position& position, int colour);
