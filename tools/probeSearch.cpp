// Search commands of falconte-probe: a fixed-depth search of the probe position and the
// node-count benchmark (the one "falconte bench" runs).
#include <cstdlib>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "search/bench.h"
#include "tools/probe.h"

namespace {

// The moves of a line as far as they are legal from the position, as a JSON array.
std::string lineText(Position position, const Move* line) {
    std::string json = "[";
    // The line has no length of its own: it ends at a 0 move, or earlier at the first move that
    // does not fit the position.
    for (int i = 0; line[i] != 0; ++i) {
        Move move = line[i];
        // The move is tried on a copy, so position stays at the last move that could be played.
        // isGeneratedMove comes first, so makeMove is given only moves generated for this
        // position.
        Position next = position;
        if (!isGeneratedMove(position, move) || !makeMove(next, move)) break;
        position = next;
        json += std::string(i ? "," : "") + "\"" + moveCoordinates(move) + "\"";
    }
    return json + "]";
}

std::string searchCommand(std::istringstream& args) {
    const char* const usage = "usage: search depth <1..64> [multipv <1..64>]";
    std::string word;
    int depth = 0;
    int multiPv = 1;
    if (!(args >> word) || word != "depth" || !(args >> depth) || depth < 1 || depth > 64)
        return probeError(usage);
    // The second part is optional: at the end of the input multiPv keeps its 1. Once a word is
    // there, it must be multipv with a number in range, so "search depth 6 multipv" gets the usage
    // text.
    if (args >> word && (word != "multipv" || !(args >> multiPv) || multiPv < 1 || multiPv > 64))
        return probeError(usage);
    const FixedDepthResult found = searchToDepth(probePosition, depth, multiPv);
    std::string json = "{\"move\":\"" + moveCoordinates(found.move) + "\"";
    json += ",\"score\":" + std::to_string(found.score);
    json += ",\"depth\":" + std::to_string(found.depth);
    json += ",\"nodes\":" + std::to_string(found.nodes);
    json += ",\"pv\":" + lineText(probePosition, found.pv);
    // The lines array is added only when more than one line was asked for. Its length is
    // found.lineCount, which need not equal multiPv.
    if (multiPv > 1) {
        json += ",\"lines\":[";
        for (int i = 0; i < found.lineCount; ++i) {
            const PvLine& line = found.lines[i];
            json += std::string(i ? "," : "") + "{\"score\":" + std::to_string(line.score) +
                    ",\"pv\":" + lineText(probePosition, line.moves) + "}";
        }
        json += "]";
    }
    return json + "}";
}

std::string benchCommand(std::istringstream& args) {
    int depth = 8;
    std::string word;
    if (args >> word) {
        // atoi gives 0 for a word that does not begin with a number, so "bench abc" fails the
        // range check and gets the usage text. Without a word the depth stays 8.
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
