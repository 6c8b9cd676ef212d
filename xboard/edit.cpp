#include "xboard/edit.h"

#include <cstdio>

#include "board/notation.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "system/inputPolling.h"
#include "xboard/xboardState.h"

namespace {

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
            text[n++] = pieceLetter(content.piece, content.colour);
        }
        if (empty) text[n++] = char('0' + empty);
        if (rank > 0) text[n++] = '/';
    }
    text[n] = '\0';
}

// An upper-case piece letter places that piece, X empties the square; -1 for anything else.
int placedPiece(char letter) {
    if (letter == 'X') return EMPTY;
    int colour = NO_COLOR;
    int piece = pieceFromLetter(letter, colour);
    return piece != EMPTY && colour == WHITE ? piece : -1;
}

void finishEdit(const Position& edited) {
    char board[80];
    boardText(edited, board);
    char enPassant[3] = "-";
    if (edited.epSquare != 0) {
        enPassant[0] = fileLetter(edited.epSquare);
        enPassant[1] = rankDigit(edited.epSquare);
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
    startGameRecord(result, gamePly, 1);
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
                int square = squareFromText(word + 1);
                if (piece < 0 || square == NO_SQUARE) break;
                edited.squares[square] =
                    piece == EMPTY ? EMPTY_SQUARE : SquareContent{int8_t(piece), int8_t(colour)};
                break;
            }
        }
    }
}
