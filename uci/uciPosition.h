// "position startpos | fen <fields> [moves ...]": the game from its start position, its moves
// played into the game record.
#pragma once

#include <cstddef>

#include "uci/uciText.h"

// first is the index of the word after "position".
void positionCommand(const Words& words, std::size_t first);
