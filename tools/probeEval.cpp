#include "tools/probe.h"

const std::vector<ProbeCommand>& evalProbeCommands() {
    static const std::vector<ProbeCommand> commands = {};
    return commands;
}
