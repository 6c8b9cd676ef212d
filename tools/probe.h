// falconte-probe: one command per line on standard input (or one on the command line), one line
// of JSON per command on standard output. Each subsystem's commands live in their own file.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"

// Answers one command; args holds the words after the command's name. Returns the JSON line
// without its line end.
using ProbeHandler = std::string (*)(std::istringstream& args);
struct ProbeCommand {
    const char* name;
    ProbeHandler run;
};

const std::vector<ProbeCommand>& boardProbeCommands();
const std::vector<ProbeCommand>& evalProbeCommands();
const std::vector<ProbeCommand>& textProbeCommands();
const std::vector<ProbeCommand>& searchProbeCommands();

// The position the commands work on; "position" sets it.
extern Position probePosition;

std::string probeError(const std::string& message);
std::string jsonString(const std::string& text);
std::string keyText(HashKey key);  // 16 hex digits, high half first
// The generated move of probePosition written text in coordinate form, or 0.
Move findGeneratedMove(const std::string& text);
