#include "protocol/setup.h"

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "protocol/gameControl.h"

namespace {

constexpr int MAX_CASTLING_CHARACTERS = 4;

int pieceFromLetter(char letter, int& colour) {
    const char* const letters = "pnbrqk";
    for (int piece = PAWN; piece <= KING; ++piece) {
        if (letter == letters[piece - 1]) {
            colour = BLACK;
            return piece;
        }
        if (letter == letters[piece - 1] - 'a' + 'A') {
            colour = WHITE;
            return piece;
        }
    }
    return EMPTY;
}

// The board text, rank 8 first. Whatever would land beyond the h-file or below the first rank
// is skipped, so no text can write outside the 64 squares.
void readBoard(Position& position, const char* board, int boardCharacters) {
    int rankBase = 56;
    int file = 0;
    for (int i = 0; i < boardCharacters && board[i] != '\0'; ++i) {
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
    if (enPassant[0] < 'a' || enPassant[0] > 'h') return 0;  // '-' and anything else: none
    if (enPassant[1] < '1' || enPassant[1] > '8') return 0;
    return (enPassant[0] - 'a') + 8 * (enPassant[1] - '1');
}

bool holds(const Position& position, int square, int piece, int colour) {
    return position.squares[square].piece == piece && position.squares[square].colour == colour;
}

// A right is kept only while its king and rook stand at home: otherwise castling would move a
// rook that is not there.
int plausibleCastling(const Position& position, int rights) {
    if (!holds(position, 4, KING, WHITE)) rights &= ~(WHITE_KING_SIDE | WHITE_QUEEN_SIDE);
    if (!holds(position, 7, ROOK, WHITE)) rights &= ~WHITE_KING_SIDE;
    if (!holds(position, 0, ROOK, WHITE)) rights &= ~WHITE_QUEEN_SIDE;
    if (!holds(position, 60, KING, BLACK)) rights &= ~(BLACK_KING_SIDE | BLACK_QUEEN_SIDE);
    if (!holds(position, 63, ROOK, BLACK)) rights &= ~BLACK_KING_SIDE;
    if (!holds(position, 56, ROOK, BLACK)) rights &= ~BLACK_QUEEN_SIDE;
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
        if (content.piece == PAWN && (square < 8 || square >= 56)) return false;
        if (++counts[content.colour][content.piece] > 9) return false;
    }
    return counts[WHITE][KING] == 1 && counts[BLACK][KING] == 1;
}

}  // namespace

int buildPosition(Position& position, const char* board, char side, const char* castling,
                  const char* enPassant, int boardCharacters) {
    if (board == nullptr) board = "";
    if (castling == nullptr) castling = "";
    if (enPassant == nullptr) enPassant = "";

    position = {};
    position.sideToMove = side == 'b' ? BLACK : WHITE;
    position.halfmoveClock = 0;
    position.lastMove = 0;
    for (SquareContent& square : position.squares) square = EMPTY_SQUARE;
    readBoard(position, board, boardCharacters);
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

int setupPosition(const char* board, char side, const char* castling, const char* enPassant) {
    Position position;
    if (!buildPosition(position, board, side, castling, enPassant)) return 0;
    gameOver = 0;
    // The interface, not the engine, has the move after a set-up
    gamePly = position.sideToMove == BLACK ? 2 : 1;
    opponentSide = position.sideToMove;
    ensureGameRecord(gamePly);
    keyHistory[gamePly] = position.key;
    startPosition = position;
    currentPosition = position;
    return 1;
}

int positionIsConsistent(const Position& position) {
    if (position.sideToMove != WHITE && position.sideToMove != BLACK) return 0;
    if (position.castleRights < 0 || position.castleRights > 15) return 0;
    if (position.epSquare < 0 || position.epSquare > 63) return 0;

    // Every list entry names a square holding that piece, and no square is listed twice
    int listed[64] = {};
    for (int colour = BLACK; colour <= WHITE; ++colour)
        for (int piece = EMPTY; piece <= KING; ++piece) {
            const PieceList& list = position.pieceList[colour][piece];
            if (list.count < 0 || list.count > 9 || (piece == EMPTY && list.count != 0)) return 0;
            for (int i = 0; i < list.count; ++i) {
                int square = list.squares[i];
                if (square < 0 || square > 63 || !holds(position, square, piece, colour)) return 0;
                if (listed[square]++) return 0;
            }
        }
    for (int square = 0; square < 64; ++square) {
        SquareContent content = position.squares[square];
        if (content.piece == EMPTY) {
            if (content.colour != NO_COLOR) return 0;
        } else if (!listed[square] || content.piece < PAWN || content.piece > KING) {
            return 0;
        }
    }
    for (int colour = BLACK; colour <= WHITE; ++colour)
        if (position.pieceList[colour][KING].count != 1) return 0;

    // Counts, material and key as derived from scratch
    Position derived = position;
    HashKey key = derivePosition(derived);
    if (!(key == position.key)) return 0;
    if (derived.material != position.material) return 0;
    if (derived.pieceCount[BLACK] != position.pieceCount[BLACK] ||
        derived.pieceCount[WHITE] != position.pieceCount[WHITE])
        return 0;
    if (position.inCheck != isInCheck(position, position.sideToMove)) return 0;
    return 1;
}
