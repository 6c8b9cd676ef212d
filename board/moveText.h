// Moves as text: read in coordinate or algebraic notation, written in the program's own algebraic.
#pragma once

#include <string>

#include "board/position.h"

// The legal generated move the text denotes, or 0 (unreadable, no match, or ambiguous).
Move parseMove(Position position, const char* text);
// Writes at most 7 characters and the terminator into text (a buffer of at least 8).
void formatMove(Position position, Move move, char* text);
// Coordinate notation, as UCI and the tools write moves: e2e4, e7e8q; "0000" for no move.
std::string moveCoordinates(Move move);
