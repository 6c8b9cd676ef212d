// "go": the engine's own search of the game's position under the limits the GUI sets, its info
// lines, and its end with "bestmove".
#pragma once

#include <cstddef>

#include "uci/uciState.h"
#include "uci/uciText.h"

// first is the index of the word after "go". Returns after "bestmove"; a line that ended the
// search and needs the session is left in session.pendingLine.
void goCommand(UciSession& session, const Words& words, std::size_t first);
