// "position startpos | fen <fields> [moves ...]": the game from its start position, its moves
// played through the engine's own move making, so that the record, the repetition history and the
// halfmove clock are those of a real game. A command whose start cannot be read leaves the game
// as it was; a move that cannot be played ends the list there, as GUIs expect: the game stands
// up to it.
#include "uci/uciPosition.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "board/notation.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"

namespace {

constexpr long long MAX_HALFMOVES = 100000;  // far beyond any rule; keeps the counts in range

// Eight ranks of pieces and empty runs, each exactly eight squares wide.
int isBoardText(const std::string& board) {
    int ranks = 1;
    int file = 0;
    for (char c : board) {
        if (c == '/') {
            if (file != 8) return 0;
            ++ranks;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else if (c != '\0' && std::strchr("pnbrqkPNBRQK", c) != nullptr) {
            ++file;
        } else {
            return 0;
        }
        if (file > 8) return 0;
    }
    return ranks == 8 && file == 8;
}

// "-" or each of K, Q, k, q at most once (the set-up toggles a right per letter).
int isCastlingText(const std::string& castling) {
    if (castling == "-") return 1;
    if (castling.empty() || castling.size() > 4) return 0;
    for (std::size_t i = 0; i < castling.size(); ++i) {
        if (std::strchr("KQkq", castling[i]) == nullptr || castling[i] == '\0') return 0;
        if (castling.find(castling[i], i + 1) != std::string::npos) return 0;
    }
    return 1;
}

int isEnPassantText(const std::string& square) {
    return square == "-" || (square.size() == 2 && square[0] >= 'a' && square[0] <= 'h' &&
                             (square[1] == '3' || square[1] == '6'));
}

// The start position of the command, or an explanation of why there is none.
int readStart(const Words& words, std::size_t& i, Position& start, std::string& why) {
    if (i >= words.size() || (words[i] != "startpos" && words[i] != "fen")) {
        why = "manca startpos o fen";
        return 0;
    }
    std::vector<std::string> fields;
    if (words[i++] == "startpos") {
        const PositionText& initial = INITIAL_POSITION;
        fields = {initial.board, std::string(1, initial.side), initial.castling, initial.enPassant};
    } else {
        while (i < words.size() && words[i] != "moves") fields.push_back(words[i++]);
        if (fields.size() < 4 || fields.size() > 6) {
            why = "la FEN ha " + std::to_string(fields.size()) + " campi (da 4 a 6)";
            return 0;
        }
    }
    long long halfmoves = 0;
    long long fullmove = 0;
    if (!isBoardText(fields[0]) || (fields[1] != "w" && fields[1] != "b") ||
        !isCastlingText(fields[2]) || !isEnPassantText(fields[3]) ||
        (fields.size() > 4 && !readDecimal(fields[4], MAX_HALFMOVES, halfmoves)) ||
        (fields.size() > 5 && !readDecimal(fields[5], MAX_HALFMOVES, fullmove))) {
        why = "FEN illeggibile";
        return 0;
    }
    if (!buildPosition(start, fields[0].c_str(), fields[1][0], fields[2].c_str(),
                       fields[3].c_str())) {
        why = "posizione non valida";
        return 0;
    }
    start.halfmoveClock = int(halfmoves);
    if (i < words.size() && words[i] != "moves") {
        why = "atteso moves invece di \"" + words[i] + "\"";
        return 0;
    }
    return 1;
}

// Whether the game from start through moves is the current game record with none, some or all of
// moves still to play.
int extendsCurrentGame(const Position& start, const std::vector<Move>& moves) {
    const int firstPly = start.sideToMove == BLACK ? 2 : 1;
    if (startPly != firstPly || !(start.key == startPosition.key) ||
        start.halfmoveClock != startPosition.halfmoveClock)
        return 0;
    const int played = gamePly - startPly;
    if (played < 0 || std::size_t(played) > moves.size()) return 0;
    return std::equal(moves.begin(), moves.begin() + played,
                      movesPlayed.begin() + std::ptrdiff_t(startPly - 1));
}

}  // namespace

void positionCommand(const Words& words, std::size_t first) {
    std::size_t i = first;
    Position start;
    std::string why;
    if (!readStart(words, i, start, why)) {
        infoString("posizione rifiutata: " + why);
        return;
    }
    // Every move is read and tried before anything changes.
    std::vector<Move> moves;
    Position position = start;
    for (++i; i < words.size(); ++i) {
        Move move = readUciMove(position, words[i]);
        if (move == 0) {
            infoString("mossa illegale o illeggibile \"" + words[i] +
                       "\": la partita si ferma alla mossa prima");
            break;
        }
        makeMove(position, move);
        moves.push_back(move);
    }

    // The game: its start at ply 1 (white to move) or 2, then the moves as the record makes them.
    // A GUI sends the whole game before every search. When it is the current game with moves
    // added (our move and the reply), only those are played, as in an xboard game: what the last
    // search expected then stays known and the next search starts from its line.
    std::size_t played = 0;
    if (extendsCurrentGame(start, moves))
        played = std::size_t(gamePly - startPly);
    else
        startGameRecord(start, start.sideToMove == BLACK ? 2 : 1, 0);
    for (std::size_t k = played; k < moves.size(); ++k) playIntoGame(moves[k]);
    gameOver = 0;
}
