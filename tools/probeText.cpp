#include <string>

#include "board/moveText.h"
#include "tools/probe.h"

namespace {

// parse <text>: the move the text denotes in the probe position, with its flags and promotion.
std::string parse(std::istringstream& args) {
    std::string text;
    if (!(args >> text)) return probeError("parse needs a move text");
    Move move = parseMove(probePosition, text.c_str());
    if (move == 0) return "{\"move\":null}";
    return "{\"move\":" + jsonString(moveCoordinates(move)) +
           ",\"flags\":" + std::to_string(moveFlags(move)) +
           ",\"promo\":" + std::to_string(movePromotion(move)) + "}";
}

// format <move>: a coordinate move of the generated list written as the program writes it.
std::string format(std::istringstream& args) {
    std::string text;
    if (!(args >> text)) return probeError("format needs a coordinate move");
    Move move = findGeneratedMove(text);
    if (move == 0) return probeError("no such generated move: " + text);
    char san[8];
    formatMove(probePosition, move, san);
    return "{\"san\":" + jsonString(san) + "}";
}

}  // namespace

const std::vector<ProbeCommand>& textProbeCommands() {
    static const std::vector<ProbeCommand> commands = {{"parse", parse}, {"format", format}};
    return commands;
}
