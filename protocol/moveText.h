// Moves as text: read in coordinate or algebraic notation, written in the program's own algebraic.
#pragma once

#include "board/position.h"

// The legal generated move the text denotes, or 0 (unreadable, no match, or ambiguous).
Move parseMove(Position position, const char* text);
// Writes at most 7 characters and the terminator into text (a buffer of at least 8).
void formatMove(Position position, Move move, char* text);

// 1 when move is among the moves generateMoves lists for the position: makeMove takes no other.
int isGeneratedMove(const Position& position, Move move);
// 1 when move is generated for the position and makeMove accepts it there. A move kept from an
// earlier search or position (a hint, a ponder result) must pass this before it is offered or
// played: being generated alone lets a pinned piece or a king walking into check through.
int isLegalMove(const Position& position, Move move);
