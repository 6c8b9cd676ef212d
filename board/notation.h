// Squares, pieces and positions as text, in the forms the set-up, the editor, the move reader, the
// books and the tools share: "e4", the piece letters of a board text, the four fields of a
// position and the position they describe.
#pragma once

#include "board/position.h"

// A position in the four text fields of a set-up: the board rank 8 first, the side to move
// ('w' or 'b'), the castling rights ("KQkq" or "-") and the en-passant square ("e3" or "-").
struct PositionText {
    const char* board;
    char side;
    const char* castling;
    const char* enPassant;
};

inline constexpr const char* INITIAL_BOARD = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
inline constexpr PositionText INITIAL_POSITION = {INITIAL_BOARD, 'w', "KQkq", "-"};

constexpr Square NO_SQUARE = -1;

// The square its first two characters name ("e4" is 28), or NO_SQUARE when they are not a file
// letter a..h and a rank digit 1..8. Reads two characters at most, and none past the terminator.
constexpr Square squareFromText(const char* text) {
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return NO_SQUARE;
    return makeSquare(text[0] - 'a', text[1] - '1');
}

// The name of a square, "e4": its file letter and its rank digit.
constexpr char fileLetter(Square square) { return char('a' + fileOf(square)); }
constexpr char rankDigit(Square square) { return char('1' + rankOf(square)); }

// The letter of each piece code in black's lower case, a blank for EMPTY: pieceLetters[KNIGHT] is
// 'n'.
inline constexpr char pieceLetters[] = " pnbrqk";
// The letter of a piece in a board text: white's upper case, black's lower case.
constexpr char pieceLetter(int piece, int colour) {
    const char letter = pieceLetters[piece];
    return colour == WHITE && piece != EMPTY ? char(letter - 'a' + 'A') : letter;
}

// The piece a letter of a board text stands for, its colour by the case: P N B R Q K white,
// p n b r q k black. EMPTY, with colour left as it was, for any other character.
constexpr int pieceFromLetter(char letter, int& colour) {
    for (int piece = PAWN; piece <= KING; ++piece) {
        if (letter == pieceLetter(piece, BLACK)) {
            colour = BLACK;
            return piece;
        }
        if (letter == pieceLetter(piece, WHITE)) {
            colour = WHITE;
            return piece;
        }
    }
    return EMPTY;
}

// Builds the position the four fields describe. Returns 1 when the rest of the engine can play
// it; 0 (with position unspecified) for a position it cannot handle. Implausible en-passant
// squares and castling rights without their king and rook are dropped, not refused.
int buildPosition(Position& position, const char* board, char side, const char* castling,
                  const char* enPassant);
