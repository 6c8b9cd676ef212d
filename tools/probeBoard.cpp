// Board commands of falconte-probe: set-up, move lists, exchanges, making moves, mate, perft.
#include <cstdint>

#include "board/captures.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "board/notation.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "search/moveOrdering.h"
#include "search/searchManager.h"
#include "tools/probe.h"

namespace {

// The perft and divide error messages spell this limit out as 12, so they have to change with it.
constexpr int MAX_PERFT_DEPTH = 12;

std::string keyAnswer(const Position& position) {
    return "{\"key\":\"" + keyText(position.key) + "\"}";
}

// setupPosition works on currentPosition, and the result is copied to probePosition only after it
// succeeds. A refused position therefore leaves the one being probed as it was.
std::string positionCommand(std::istringstream& args) {
    std::string kind;
    args >> kind;
    if (kind == "startpos") {
        const PositionText& start = INITIAL_POSITION;
        if (!setupPosition(start.board, start.side, start.castling, start.enPassant))
            return probeError("start position refused");
        probePosition = currentPosition;
        return keyAnswer(probePosition);
    }
    if (kind != "fen") return probeError("position needs startpos or fen");
    std::string board, side, castlingWord, enPassantWord;
    if (!(args >> board >> side)) return probeError("fen needs board and side");
    if (side.size() != 1) return probeError("side must be one character");
    args >> castlingWord >> enPassantWord;  // both may be left out: none
    const char* castling = castlingWord.empty() ? "-" : castlingWord.c_str();
    const char* enPassant = enPassantWord.empty() ? "-" : enPassantWord.c_str();
    if (!setupPosition(board.c_str(), side[0], castling, enPassant))
        return probeError("position refused: not playable");
    probePosition = currentPosition;
    return keyAnswer(probePosition);
}

// Writes the entries in the order the list holds them, with the score beside each move; nothing is
// sorted here.
std::string listAnswer(const MoveList& list) {
    std::string out = "{\"moves\":[";
    for (int i = 0; i < list.count; ++i) {
        const ScoredMove& entry = list.entries[i];
        if (i > 0) out += ',';
        out += "{\"move\":\"" + moveCoordinates(entry.move) +
               "\",\"flags\":" + std::to_string(moveFlags(entry.move)) +
               ",\"promo\":" + std::to_string(movePromotion(entry.move)) +
               ",\"score\":" + std::to_string(entry.score) + "}";
    }
    return out + "]}";
}

// The move the ordering puts first as the node's stored best move ("hashmove").
Move orderingHashMove = 0;

// The list is pseudo-legal, so it can hold moves that "make" then answers with legal false. Scores
// come from gameSearch.main, the same object the killer and history commands write to, so earlier
// commands influence what is printed here.
std::string movesCommand(std::istringstream&) {
    MoveList list;
    generateMoves(probePosition, list);
    gameSearch.main.scoreMoves(probePosition, list, orderingHashMove);
    return listAnswer(list);
}

std::string capturesCommand(std::istringstream& args) {
    int threshold;
    if (!(args >> threshold)) return probeError("captures needs a threshold");
    MoveList list;
    generateCaptures(probePosition, list);
    scoreCaptures(probePosition, list, threshold);
    return listAnswer(list);
}

std::string seeCommand(std::istringstream& args) {
    std::string fromText, toText;
    args >> fromText >> toText;
    int from = squareFromText(fromText.c_str());
    int to = squareFromText(toText.c_str());
    // The length tests refuse longer words such as "e2e4", whose first two characters alone name a
    // square. They also catch missing words, which are left empty by the failed read.
    if (from < 0 || to < 0 || fromText.size() != 2 || toText.size() != 2)
        return probeError("see needs two squares");
    if (from == to) return probeError("see needs two different squares");
    // The exchange is started by the owner of the piece on the first square, whoever is to move,
    // so captures of either side can be asked about.
    int colour = probePosition.squares[from].colour;
    if (colour == NO_COLOR) return probeError("no piece on " + fromText);
    return "{\"see\":" + std::to_string(staticExchange(to, probePosition, colour, from)) + "}";
}

std::string makeCommand(std::istringstream& args) {
    std::string text;
    args >> text;
    Move move = findGeneratedMove(text);
    if (move == 0) return probeError("not a generated move: " + text);
    // The move is tried on a copy because makeMove reports legality only after it has been called
    // on a position. The key and check fields below are read from probePosition, so for an illegal
    // move they describe the unchanged position.
    Position next = probePosition;
    int legal = makeMove(next, move);
    if (legal) probePosition = next;  // an illegal move leaves the position as it was
    return std::string("{\"legal\":") + (legal ? "true" : "false") + ",\"key\":\"" +
           keyText(probePosition.key) +
           "\",\"check\":" + (probePosition.inCheck ? "true" : "false") + "}";
}

std::string mateCommand(std::istringstream&) {
    return "{\"status\":" + std::to_string(mateStatus(probePosition)) + "}";
}

// Every leaf is made, as the search makes its moves: the pseudo-legal list, legality by makeMove.
uint64_t perft(const Position& position, int depth) {
    MoveList list;
    generateMoves(position, list);
    uint64_t nodes = 0;
    for (int i = 0; i < list.count; ++i) {
        Position next;
        copyPosition(next, position);
        if (!makeMove(next, list.entries[i].move)) continue;
        // At depth 1 the legal move just made is itself the leaf. Depth must be at least 1 on
        // entry, since 0 would miss this stop and recurse into negative depths. From the initial
        // position at depth 2, each of the 20 moves adds 20 replies, giving 400.
        nodes += depth == 1 ? 1 : perft(next, depth - 1);
    }
    return nodes;
}

// Both callers leave depth uninitialised, and it may be used only when this returns true. A
// missing word, a word that is no number and a value outside the range all give false.
bool readDepth(std::istringstream& args, int& depth) {
    return (args >> depth) && depth >= 1 && depth <= MAX_PERFT_DEPTH;
}

std::string perftCommand(std::istringstream& args) {
    int depth;
    if (!readDepth(args, depth)) return probeError("perft needs a depth from 1 to 12");
    return "{\"nodes\":" + std::to_string(perft(probePosition, depth)) + "}";
}

// Splits the perft count by first move: the numbers add up to what perft gives for the same depth.
// From the initial position at depth 2 that is 20 entries of 20 each.
std::string divideCommand(std::istringstream& args) {
    int depth;
    if (!readDepth(args, depth)) return probeError("divide needs a depth from 1 to 12");
    MoveList list;
    generateMoves(probePosition, list);
    std::string out = "{\"divide\":{";
    bool first = true;
    for (int i = 0; i < list.count; ++i) {
        Position next = probePosition;
        if (!makeMove(next, list.entries[i].move)) continue;
        // Depth 1 is answered here because perft cannot be called with 0. Otherwise one ply has
        // been used by the move just made, so depth 3 asks for perft at 2.
        uint64_t nodes = depth == 1 ? 1 : perft(next, depth - 1);
        out += (first ? "\"" : ",\"") + moveCoordinates(list.entries[i].move) +
               "\":" + std::to_string(nodes);
        // Cleared only after a legal move has been written, so illegal moves at the head of the
        // list do not leave a stray comma.
        first = false;
    }
    return out + "}}";
}

// A move for the ordering tables: the generated move of that text when the probe position has
// one (so flags match), otherwise a quiet move between the two squares. "0000" is no move.
bool readOrderingMove(std::istringstream& args, Move& move) {
    std::string text;
    if (!(args >> text)) return false;
    if (text == "0000") {
        move = 0;
        return true;
    }
    move = findGeneratedMove(text);
    if (move != 0) return true;
    int from = squareFromText(text.c_str());
    int to = text.size() >= 4 ? squareFromText(text.c_str() + 2) : NO_SQUARE;
    // The fallback takes exactly four characters. A promotion such as "e7e8q" that is not
    // generated in the probe position is therefore refused, not stored as a quiet move.
    if (from < 0 || to < 0 || text.size() != 4) return false;
    move = makeMoveValue(from, to, 0, 0);
    return true;
}

std::string hashMoveCommand(std::istringstream& args) {
    Move move;
    if (!readOrderingMove(args, move)) return probeError("hashmove needs a move");
    // Stays set when the position changes and is used by each later "moves" command, until another
    // hashmove replaces it or "0000" clears it.
    orderingHashMove = move;
    return "{\"hashmove\":\"" + moveCoordinates(move) + "\"}";
}

std::string killerCommand(std::istringstream& args) {
    std::string colourText;
    int slot;
    Move move;
    if (!(args >> colourText >> slot)) return probeError("killer needs colour, slot and move");
    int colour = colourText == "white" || colourText == "w" || colourText == "1"   ? WHITE
                 : colourText == "black" || colourText == "b" || colourText == "0" ? BLACK
                                                                                   : NO_COLOR;
    if (colour == NO_COLOR) return probeError("colour must be white or black");
    // The slot indexes killerMoves directly, so it is checked before anything is stored. The move
    // is read last and looked up in probePosition, whichever colour was named.
    if (slot < 0 || slot > 2) return probeError("slot must be 0, 1 or 2");
    if (!readOrderingMove(args, move)) return probeError("killer needs a move");
    gameSearch.main.killerMoves[colour][slot] = move;
    return "{\"killer\":\"" + moveCoordinates(move) + "\"}";
}

std::string historyCommand(std::istringstream& args) {
    std::string text;
    int value;
    if (!(args >> text >> value)) return probeError("history needs a move and a number");
    int from = squareFromText(text.c_str());
    int to = text.size() >= 4 ? squareFromText(text.c_str() + 2) : NO_SQUARE;
    if (from < 0 || to < 0) return probeError("history needs a move");
    // One entry for each pair of squares: from 12 and to 28 give 12 * 64 + 28 = 796. The index
    // holds neither piece nor colour, so moves of both sides between the same squares share it.
    // Only the first four characters of the text count, and a promotion letter after them is
    // ignored.
    gameSearch.main.historyTable[from * 64 + to] = value;
    return "{\"history\":" + std::to_string(value) + "}";
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. A new command needs only a handler and an entry here.
const std::vector<ProbeCommand>& boardProbeCommands() {
    static const std::vector<ProbeCommand> commands = {
        {"position", positionCommand}, {"moves", movesCommand},     {"captures", capturesCommand},
        {"see", seeCommand},           {"make", makeCommand},       {"mate", mateCommand},
        {"perft", perftCommand},       {"divide", divideCommand},   {"hashmove", hashMoveCommand},
        {"killer", killerCommand},     {"history", historyCommand},
    };
    return commands;
}
