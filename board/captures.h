// Captures and queen promotions for the quiescence search, scored by static exchange.
#pragma once

#include "board/position.h"

// Only candidates scoring strictly above this are listed; the quiescence search sets it.
extern int captureThreshold;

void generateCaptures(const Position& position, MoveList& list);

// The exchange's scans, appending to its attacker lists: start 0 scans every direction from
// square; any other start only the line from square through start, beyond start (an X-ray behind
// a piece that has just captured). Exposed for tests.
void addDiagonalAttackers(int square, int start, const Position& position);
void addStraightAttackers(int square, int start, const Position& position);
void addKnightAttackers(int square, const Position& position);

// Estimated gain for colour side of capturing on square with the piece standing on from.
int staticExchange(int square, Position position, int side, int from);
