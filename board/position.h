// The records every part of the engine passes around: squares, pieces, colours, the position
// with its redundant bookkeeping, the packed move and the move list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Squares run a1 = 0 ... h8 = 63: square = rank * 8 + file.
using Square = int;

// clang-format off
// Square names, rank 1 first as the numbers run.
enum : Square {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on

// Files and ranks by name, as fileOf and rankOf number them.
enum : int { FILE_A, FILE_B, FILE_C, FILE_D, FILE_E, FILE_F, FILE_G, FILE_H };
enum : int { RANK_1, RANK_2, RANK_3, RANK_4, RANK_5, RANK_6, RANK_7, RANK_8 };

// Piece codes.
constexpr int EMPTY = 0;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;

// Colour codes; the opponent of c is c ^ 1. Tables by colour use [0] black, [1] white.
constexpr int BLACK = 0;
constexpr int WHITE = 1;
constexpr int NO_COLOR = -1;

// Castling rights, OR-ed together in Position::castleRights.
constexpr int WHITE_KING_SIDE = 1;
constexpr int WHITE_QUEEN_SIDE = 2;
constexpr int BLACK_KING_SIDE = 4;
constexpr int BLACK_QUEEN_SIDE = 8;
constexpr int ALL_CASTLE_RIGHTS =
    WHITE_KING_SIDE | WHITE_QUEEN_SIDE | BLACK_KING_SIDE | BLACK_QUEEN_SIDE;

// A move packs four bytes, lowest first: from, to, flags, promotion piece. 0 is "no move".
using Move = uint32_t;

// Flag values of the flags byte.
constexpr int MOVE_CAPTURE = 1;
constexpr int MOVE_CASTLE = 2;
constexpr int MOVE_EN_PASSANT = 4;
constexpr int MOVE_DOUBLE_STEP = 8;
constexpr int MOVE_PAWN = 16;
constexpr int MOVE_PROMOTION = 32;

constexpr int MAX_MOVES = 256;

constexpr Move makeMoveValue(int from, int to, int flags, int promotion) {
    return Move(from) | Move(to) << 8 | Move(flags) << 16 | Move(promotion) << 24;
}
constexpr int moveFrom(Move move) { return int(move & 0xFF); }
constexpr int moveTo(Move move) { return int(move >> 8 & 0xFF); }
constexpr int moveFlags(Move move) { return int(move >> 16 & 0xFF); }
constexpr int movePromotion(Move move) { return int(move >> 24 & 0xFF); }

constexpr int fileOf(Square square) { return square & 7; }
constexpr int rankOf(Square square) { return square >> 3; }
constexpr Square makeSquare(int file, int rank) { return rank * 8 + file; }
// The rank counted from the colour's own side: 0 is its first rank, 7 its last.
constexpr int relativeRank(int rank, int colour) { return colour == WHITE ? rank : 7 - rank; }
// The square of the pawn that side takes en passant by moving onto to: the one just behind to.
constexpr Square enPassantVictim(Square to, int side) { return side == WHITE ? to - 8 : to + 8; }

// A Zobrist key: two unsigned 32-bit halves, low first. As one number: high * 2^32 + low.
struct HashKey {
    uint32_t low;
    uint32_t high;
};
constexpr bool operator==(HashKey a, HashKey b) { return a.low == b.low && a.high == b.high; }

struct SquareContent {
    int8_t piece;   // EMPTY .. KING
    int8_t colour;  // BLACK, WHITE, or NO_COLOR for an empty square
};
constexpr SquareContent EMPTY_SQUARE = {EMPTY, NO_COLOR};

// Room in one piece list: eight pawns, or nine queens after promotions. Nothing makes a tenth
// piece of one kind and colour: the generators offer no such promotion and set-ups refuse it.
constexpr int PIECE_LIST_CAPACITY = 9;

struct PieceList {
    int8_t count;
    int8_t squares[PIECE_LIST_CAPACITY];
};

// Copied whole for every move tried: there is no unmake, so it stays a plain record.
struct Position {
    SquareContent squares[64];
    int32_t sideToMove;
    int32_t castleRights;
    int32_t epSquare;  // 0 = none; a1 is never an en-passant target
    int32_t halfmoveClock;
    int32_t hasCastled[2];
    int32_t inCheck;        // the side to move's king is attacked
    int32_t pieceCount[2];  // pieces other than pawns, king included
    int32_t material;       // balance from the side to move's view
    int32_t extended;       // written and read by the search only
    PieceList pieceList[2][7];
    Move lastMove;
    HashKey key;
    // The pawns' own part of key: the piece keys of the pawns on their squares, nothing else.
    // Kept with the moves, so that the evaluation finds its pawn-structure entry without a walk
    // over the pawns.
    HashKey pawnKey;
};

static_assert(sizeof(Position) == 20 * 16 + 12 && offsetof(Position, pawnKey) + 8 == 20 * 16 + 12);

// Whether the square holds this piece of this colour.
inline bool holds(const Position& position, int square, int piece, int colour) {
    return position.squares[square].piece == piece && position.squares[square].colour == colour;
}

// A whole copy in sixteen-byte moves, for every copy made per move tried: the search stack's
// entries, the scratch copies of the legality tests (the generator's check filter, mateStatus)
// and perft. For a record of this size compilers pick a string-copy instruction, whose start-up
// costs more than the copy itself. Each move is a fixed-size memcpy, so records at any 4-byte
// boundary (an array of them packs them 332 bytes apart) are copied without alignment
// assumptions.
inline void copyPosition(Position& to, const Position& from) {
    auto* target = reinterpret_cast<unsigned char*>(&to);
    const auto* source = reinterpret_cast<const unsigned char*>(&from);
#pragma GCC unroll 20
    for (int offset = 0; offset < 320; offset += 16) {
        __builtin_memcpy(target + offset, source + offset, 16);
    }
    __builtin_memcpy(target + 320, source + 320, 12);
}

struct ScoredMove {
    Move move;
    int32_t score;
};

struct MoveList {
    int32_t count;
    ScoredMove entries[MAX_MOVES];
};

// clang-format off
// Material values in evaluation units (a pawn is 200), by piece code.
inline constexpr int pieceValue[7] = {
//  EMPTY    PAWN  KNIGHT  BISHOP    ROOK   QUEEN    KING
        0,    200,    600,    620,   1000,   1800,  20000,
};
// clang-format on

// ANDed into castleRights with the from and to squares of every move: a right is lost for good
// once its king or rook leaves home or a capture lands there.
constexpr std::array<int, 64> buildCastleMask() {
    std::array<int, 64> mask{};
    for (int square = A1; square <= H8; ++square) mask[square] = ALL_CASTLE_RIGHTS;
    mask[A1] = ALL_CASTLE_RIGHTS & ~WHITE_QUEEN_SIDE;
    mask[E1] = ALL_CASTLE_RIGHTS & ~(WHITE_KING_SIDE | WHITE_QUEEN_SIDE);
    mask[H1] = ALL_CASTLE_RIGHTS & ~WHITE_KING_SIDE;
    mask[A8] = ALL_CASTLE_RIGHTS & ~BLACK_QUEEN_SIDE;
    mask[E8] = ALL_CASTLE_RIGHTS & ~(BLACK_KING_SIDE | BLACK_QUEEN_SIDE);
    mask[H8] = ALL_CASTLE_RIGHTS & ~BLACK_KING_SIDE;
    return mask;
}
inline constexpr std::array<int, 64> castleMask = buildCastleMask();
static_assert(castleMask[A1] == 13 && castleMask[E1] == 12 && castleMask[H8] == 11);
