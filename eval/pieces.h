// Development, trapped minor pieces and the terms of knights, bishops, rooks and queens.
#pragma once

#include "board/position.h"
#include "eval/pawns.h"

// 1 for a dark square (file + rank even: a1, c1, b2, h8), 0 for a light one.
constexpr int squareColour(int square) { return (fileOf(square) + rankOf(square) + 1) & 1; }

// Early queen, king shutting in its rook, bishop blocking a centre pawn, minor pieces trapped on
// the rim; white's view. Used in phases 0 and 1 only.
int developmentTerms(const Position& position);
// Piece-square values, bishop square colour and pair, outposts, rook files, shut-in rooks and
// queens; white's view. Reads the pawn entry, never changes it.
int pieceTerms(const Position& position, const PawnEntry& entry);
