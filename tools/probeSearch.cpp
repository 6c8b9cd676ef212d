#include "tools/probe.h"

const std::vector<ProbeCommand>& searchProbeCommands() {
    static const std::vector<ProbeCommand> commands = {};
    return commands;
}
