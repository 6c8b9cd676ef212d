// Captures and queen promotions for the quiescence search, scored by static exchange.
#pragma once

#include "board/position.h"

// Only candidates scoring strictly above this are listed; the quiescence search sets it.
extern int captureThreshold;

void generateCaptures(const Position& position, MoveList& list);

// Estimated gain for colour side of capturing on square with the piece standing on from.
int staticExchange(int square, const Position& position, int side, int from);
