#include "board/notation.h"

#include "board/hashKeys.h"
#include "board/makeMove.h"

namespace {

// The longest board text of a legal position: eight characters a rank and seven slashes.
constexpr int MAX_BOARD_CHARACTERS = 71;
constexpr int MAX_CASTLING_CHARACTERS = 4;

// The board text, rank 8 first. Whatever would land beyond the h-file or below the first rank
// is skipped, so no text can write outside the 64 squares.
void readBoard(Position& position, const char* board) {
    int rankBase = A8;
    int file = 0;
    for (int i = 0; i < MAX_BOARD_CHARACTERS && board[i] != '\0'; ++i) {
        char c = board[i];
        int colour = NO_COLOR;
        int piece = pieceFromLetter(c, colour);
        if (c == '/') {
            if (rankBase == 0) continue;
            rankBase -= 8;
            file = 0;
        } else if (c >= '1' && c <= '8') {
            if (file + (c - '0') > 8) continue;
            file += c - '0';
        } else if (piece != EMPTY) {
            if (file >= 8) continue;
            position.squares[rankBase + file] = {int8_t(piece), int8_t(colour)};
            ++file;
        } else {
            continue;
        }
        if (rankBase == 0 && file >= 8) break;  // the first rank is complete
    }
}

int readCastling(const char* castling) {
    int rights = 0;
    for (int i = 0; i < MAX_CASTLING_CHARACTERS && castling[i] != '\0'; ++i) {
        switch (castling[i]) {
            case 'K':
                rights ^= WHITE_KING_SIDE;
                break;
            case 'Q':
                rights ^= WHITE_QUEEN_SIDE;
                break;
            case 'k':
                rights ^= BLACK_KING_SIDE;
                break;
            case 'q':
                rights ^= BLACK_QUEEN_SIDE;
                break;
            default:
                break;
        }
    }
    return rights;
}

int readEnPassant(const char* enPassant) {
    int square = squareFromText(enPassant);
    return square == NO_SQUARE ? 0 : square;  // '-' and anything else: none
}

// A right is kept only while its king and rook stand at home: otherwise castling would move a
// rook that is not there.
int plausibleCastling(const Position& position, int rights) {
    if (!holds(position, E1, KING, WHITE)) rights &= ~(WHITE_KING_SIDE | WHITE_QUEEN_SIDE);
    if (!holds(position, H1, ROOK, WHITE)) rights &= ~WHITE_KING_SIDE;
    if (!holds(position, A1, ROOK, WHITE)) rights &= ~WHITE_QUEEN_SIDE;
    if (!holds(position, E8, KING, BLACK)) rights &= ~(BLACK_KING_SIDE | BLACK_QUEEN_SIDE);
    if (!holds(position, H8, ROOK, BLACK)) rights &= ~BLACK_KING_SIDE;
    if (!holds(position, A8, ROOK, BLACK)) rights &= ~BLACK_QUEEN_SIDE;
    return rights;
}

// An en-passant square is kept only when a pawn of the side not to move can just have passed it:
// on the sixth rank with white to move (the third with black), empty, with that pawn beyond it.
// Otherwise taking en passant would remove a pawn that is not there.
int plausibleEnPassant(const Position& position, int square) {
    if (square == 0) return 0;
    int side = position.sideToMove;
    int passedRank = side == WHITE ? 5 : 2;
    int pawnSquare = side == WHITE ? square - 8 : square + 8;
    if ((square >> 3) != passedRank || position.squares[square].piece != EMPTY ||
        !holds(position, pawnSquare, PAWN, side ^ 1))
        return 0;
    return square;
}

// What the generator and makeMove rely on: one king a side, no pawn on the first or last rank,
// room in every piece list, and the side that has just moved not left in check.
bool playable(const Position& position) {
    int counts[2][7] = {};
    for (int square = 0; square < 64; ++square) {
        SquareContent content = position.squares[square];
        if (content.colour == NO_COLOR) continue;
        if (content.piece == PAWN && (rankOf(square) == 0 || rankOf(square) == 7)) return false;
        if (++counts[content.colour][content.piece] > PIECE_LIST_CAPACITY) return false;
    }
    return counts[WHITE][KING] == 1 && counts[BLACK][KING] == 1;
}

}  // namespace

int buildPosition(Position& position, const char* board, char side, const char* castling,
                  const char* enPassant) {
    if (board == nullptr) board = "";
    if (castling == nullptr) castling = "";
    if (enPassant == nullptr) enPassant = "";

    position = {};
    position.sideToMove = side == 'b' ? BLACK : WHITE;
    position.halfmoveClock = 0;
    position.lastMove = 0;
    for (SquareContent& square : position.squares) square = EMPTY_SQUARE;
    readBoard(position, board);
    if (!playable(position)) return 0;

    position.castleRights = plausibleCastling(position, readCastling(castling));
    position.epSquare = plausibleEnPassant(position, readEnPassant(enPassant));
    position.key = derivePosition(position);
    position.hasCastled[BLACK] = 0;
    position.hasCastled[WHITE] = 0;
    position.extended = 0;
    if (isInCheck(position, position.sideToMove ^ 1)) return 0;  // the king could be taken
    position.inCheck = isInCheck(position, position.sideToMove);
    return 1;
}
