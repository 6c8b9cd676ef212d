#include <cstdio>

#include "protocol/gameControl.h"
#include "protocol/gameRecord.h"
#include "protocol/inputPolling.h"
#include "protocol/setup.h"

namespace {

const char pieceLetters[] = " pnbrqk";

// The edited board in the board field of the text form, so that the edited position goes through
// the same checks as any other set-up.
void boardText(const Position& position, char* text) {
    int n = 0;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            SquareContent content = position.squares[rank * 8 + file];
            if (content.piece < PAWN || content.piece > KING) {
                ++empty;
                continue;
            }
            if (empty) text[n++] = char('0' + empty);
            empty = 0;
            char letter = pieceLetters[content.piece];
            text[n++] = content.colour == WHITE ? char(letter - 'a' + 'A') : letter;
        }
        if (empty) text[n++] = char('0' + empty);
        if (rank > 0) text[n++] = '/';
    }
    text[n] = '\0';
}

int placedPiece(char letter) {
    switch (letter) {
        case 'P':
            return PAWN;
        case 'N':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
            return ROOK;
        case 'Q':
            return QUEEN;
        case 'K':
            return KING;
        case 'X':
            return EMPTY;
        default:
            return -1;
    }
}

void finishEdit(const Position& edited) {
    char board[80];
    boardText(edited, board);
    char enPassant[3] = "-";
    if (edited.epSquare != 0) {
        enPassant[0] = char('a' + fileOf(edited.epSquare));
        enPassant[1] = char('1' + rankOf(edited.epSquare));
        enPassant[2] = '\0';
    }
    Position result;
    // The dialogue cannot state castling rights, and interfaces set positions up with it and then
    // send castling as a king move: every right whose king and rook stand at home is granted
    // (building the position drops the others).
    if (!buildPosition(result, board, edited.sideToMove == BLACK ? 'b' : 'w', "KQkq", enPassant)) {
        std::printf("Errore(posizione non valida)\n");
        return;
    }
    result.halfmoveClock = edited.halfmoveClock;
    result.lastMove = edited.lastMove;
    recordStartPosition(result);
}

}  // namespace

void editPosition() {
    Position edited = currentPosition;
    int colour = WHITE;
    char word[64];
    for (;;) {
        if (!readWord(word, sizeof word)) {
            // The dialogue cannot be finished any more: stop as "quit" does, board unchanged.
            gameOver = 1;
            running = 0;
            return;
        }
        switch (word[0]) {
            case '#':
                for (SquareContent& square : edited.squares) square = EMPTY_SQUARE;
                break;
            case 'c':
                colour ^= 1;
                break;
            case '.':
                finishEdit(edited);
                return;
            default: {
                int piece = placedPiece(word[0]);
                char file = word[1];
                char rank = file ? word[2] : '\0';
                if (piece < 0 || file < 'a' || file > 'h' || rank < '1' || rank > '8') break;
                int square = (file - 'a') + 8 * (rank - '1');
                edited.squares[square] =
                    piece == EMPTY ? EMPTY_SQUARE : SquareContent{int8_t(piece), int8_t(colour)};
                break;
            }
        }
    }
}
