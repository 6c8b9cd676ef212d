// "position startpos | fen <fields> [moves ...]": the game from its start position, its moves
// played into the game record.
#pragma once

#include <cstddef>

#include "uci/uciText.h"

// first is the index of the word after "position"; lineCut 1 when the line was cut to its limit,
// which refuses it.
void positionCommand(const Words& words, std::size_t first, int lineCut);
