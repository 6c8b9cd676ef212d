// The options a GUI shows and sets, in UCI's usual names: the session's own (UciOptions) and the
// engine's settings (the configuration file's, then the command line's, at start-up).
#pragma once

#include <cstddef>

#include "uci/uciState.h"
#include "uci/uciText.h"

// The "option" lines of the handshake, each with its current value as the default.
void printOptions(const UciOptions& options);
// "setoption name <name> [value <value>]"; first is the index of the word after "setoption".
void setOptionCommand(UciOptions& options, const Words& words, std::size_t first);
// The options and the settings back to their start-up values.
void resetOptions(UciOptions& options);
