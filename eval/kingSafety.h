// King safety: the kings' piece-square values, castling, the weakness of the king's wing and,
// when that wing is badly weakened and the enemy queen is near, the lines bearing on the king.
#pragma once

#include "board/position.h"
#include "eval/pawns.h"

// White's view. Reads the pawn entry's wing weaknesses, never changes them.
int kingSafety(const Position& position, const PawnEntry& entry);
// Directions (0..8) along which a piece of colour looks at square: bishops, queens and rooks at
// any distance through the other colour's pieces, the king and capturing pawns next to it.
int countAttackLines(int square, const Position& position, int colour);
int countDiagonalLines(int square, const Position& position, int colour);
int countStraightLines(int square, const Position& position, int colour);
