// Search commands of falconte-probe: a fixed-depth search of the probe position and the
// node-count benchmark (the one "falconte bench" runs).
#include <cstdlib>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "search/bench.h"
#include "tools/probe.h"

namespace {

std::string searchCommand(std::istringstream& args) {
    std::string word;
    int depth = 0;
    if (!(args >> word) || word != "depth" || !(args >> depth) || depth < 1 || depth > 64)
        return probeError("usage: search depth <1..64>");
    FixedDepthResult result = searchToDepth(probePosition, depth);
    std::string json = "{\"move\":\"" + moveCoordinates(result.move) + "\"";
    json += ",\"score\":" + std::to_string(result.score);
    json += ",\"depth\":" + std::to_string(result.depth);
    json += ",\"nodes\":" + std::to_string(result.nodes);
    json += ",\"pv\":[";
    Position position = probePosition;
    for (int i = 0; result.pv[i] != 0; ++i) {
        Move move = result.pv[i];
        Position next = position;
        if (!isGeneratedMove(position, move) || !makeMove(next, move)) break;
        position = next;
        json += std::string(i ? "," : "") + "\"" + moveCoordinates(move) + "\"";
    }
    return json + "]}";
}

std::string benchCommand(std::istringstream& args) {
    int depth = 8;
    std::string word;
    if (args >> word) {
        depth = std::atoi(word.c_str());
        if (depth < 1 || depth > 64) return probeError("usage: bench [1..64]");
    }
    BenchResult result = runBench(depth);
    return "{\"nodes\":" + std::to_string(result.nodes) +
           ",\"ms\":" + std::to_string(result.wallMs) +
           ",\"cpuMs\":" + std::to_string(result.cpuMs) + ",\"nps\":" + std::to_string(result.nps) +
           "}";
}

}  // namespace

const std::vector<ProbeCommand>& searchProbeCommands() {
    static const std::vector<ProbeCommand> commands = {
        {"search", searchCommand},
        {"bench", benchCommand},
    };
    return commands;
}
