/*
 * Turns each command line into one handler call and one line of JSON. The first word picks the
 * handler from four command tables, and the rest stays in the stream for that handler to read.
 * Hash tables, geometry and the start position are set up before the first command runs. The
 * probed position is shared state, so what one input line sets is what the next one works on.
 */
#include "tools/probe.h"

#include <cstdio>
#include <iostream>

#include "board/geometry.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "board/notation.h"
#include "game/setup.h"
#include "search/hashTables.h"

Position probePosition = {};

std::string probeError(const std::string& message) {
    return "{\"error\":" + jsonString(message) + "}";
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string keyText(HashKey key) {
    // Sixteen digits and the closing null; zero padding keeps the width fixed, so high 1 and low 0
    // give 0000000100000000.
    char text[17];
    std::snprintf(text, sizeof text, "%08X%08X", key.high, key.low);
    return text;
}

Move findGeneratedMove(const std::string& text) {
    MoveList list;
    generateMoves(probePosition, list);
    for (int i = 0; i < list.count; ++i)
        if (moveCoordinates(list.entries[i].move) == text) return list.entries[i].move;
    return 0;
}

namespace {

std::string runCommand(const std::string& line) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) return probeError("empty command");
    for (const auto* commands : {&boardProbeCommands(), &evalProbeCommands(), &textProbeCommands(),
                                 &searchProbeCommands()})
        for (const ProbeCommand& command : *commands)
            if (name == command.name) return command.run(words);
    return probeError("unknown command: " + name);
}

}  // namespace

int main(int argc, char** argv) {
    allocateHashTables();
    initGeometry();
    const PositionText& start = INITIAL_POSITION;
    setupPosition(start.board, start.side, start.castling, start.enPassant);
    buildPosition(probePosition, start.board, start.side, start.castling, start.enPassant);
    if (argc > 1) {
        std::string line;
        for (int i = 1; i < argc; ++i) line += std::string(i > 1 ? " " : "") + argv[i];
        std::cout << runCommand(line) << std::endl;
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // std::endl flushes, so a program driving this through a pipe gets each answer before it
        // sends the next command.
        std::cout << runCommand(line) << std::endl;
    }
    freeHashTables();
    return 0;
}
