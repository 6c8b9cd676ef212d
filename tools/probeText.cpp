#include "tools/probe.h"

const std::vector<ProbeCommand>& textProbeCommands() {
    static const std::vector<ProbeCommand> commands = {};
    return commands;
}
