// Helpers for tests that set positions up from text and name squares and moves in text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/position.h"
#include "tests/support/caseTables.h"

// "e4" -> 28; -1 for anything else.
int squareAt(const std::string& text);
// Coordinate form, lower-case promotion letter: e7e8q.
std::string coordinateText(Move move);

// The four text fields "board side castling ep" in one string; fails the test when the set-up is
// refused.
Position positionFrom(const std::string& fields);
// The generated move written in coordinate form, or 0 when the position has none such.
Move generatedMove(const Position& position, const std::string& text);
// The moves makeMove accepts in the position, in generation order.
std::vector<Move> legalMoves(const Position& position);
// Makes the generated move text on position; fails the test when it is missing or illegal.
void playMoves(Position& position, const std::string& movesText);

// A new empty directory in the system's temporary folder, named prefix and a random suffix; its
// path, or empty (the test failed) when none could be made.
std::string makeScratchDirectory(const std::string& prefix);

inline const char* const START_FIELDS = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
