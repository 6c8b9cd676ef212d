// Whether a colour attacks a square: walks the board from the square, stops at the first attacker.
#pragma once

#include "board/position.h"
#include "board/rays.h"

// A pawn of this colour standing first on a diagonal walk from a square attacks it: black pawns
// capture downwards, so they attack from the north-east and north-west.
constexpr bool pawnAttacksFrom(int direction, int colour) {
    return (direction == NORTH_EAST || direction == NORTH_WEST) ? colour == BLACK : colour == WHITE;
}

// Whether the piece met first on the walk from a square in direction attacks that square: a
// slider of the walk's line at any distance, or, on the square next to it (next), the king or a
// pawn that captures towards it.
constexpr bool attacksAlongWalk(SquareContent found, int direction, bool next) {
    const bool diagonal = direction < EAST;
    if (found.piece == QUEEN || found.piece == (diagonal ? BISHOP : ROOK)) return true;
    return next && (found.piece == KING ||
                    (diagonal && found.piece == PAWN && pawnAttacksFrom(direction, found.colour)));
}

// Bishops and queens on the diagonals, pawns and the king diagonally adjacent.
int diagonalAttacks(int square, const Position& position, int colour);
// Rooks and queens on the rank and file, the king orthogonally adjacent.
int straightAttacks(int square, const Position& position, int colour);
int knightAttacks(int square, const Position& position, int colour);
int isSquareAttacked(int square, const Position& position, int colour);
