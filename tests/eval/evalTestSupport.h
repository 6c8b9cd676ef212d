// Helpers for the evaluation tests: positions from text under a chosen phase, and mirror images.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "board/position.h"
#include "tests/board/boardTestSupport.h"

// Natural phase: setGamePhase of the position itself.
constexpr int NATURAL_PHASE = -1;

// The position "board side castling ep"; then setGamePhase, or the given phase's tables, and an
// empty pawn cache so that every entry belongs to the position under test.
Position evalPosition(const std::string& fields, int phase = NATURAL_PHASE);

// The colour-flipped mirror image: ranks reversed, colours, side to move and castling rights
// swapped, en-passant square moved to the other side.
std::string mirrorFields(const std::string& fields);

// Every evaluation test starts from style 1, the keys, geometry and allocated hash tables.
class EvalTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};
