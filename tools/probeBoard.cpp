#include "tools/probe.h"

const std::vector<ProbeCommand>& boardProbeCommands() {
    static const std::vector<ProbeCommand> commands = {};
    return commands;
}
