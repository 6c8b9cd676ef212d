// The records every part of the engine passes around: squares, pieces, colours, the position
// with its redundant bookkeeping, the packed move and the move list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Squares run a1 = 0 ... h8 = 63: square = rank * 8 + file.
using Square = int;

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

struct PieceList {
    int8_t count;
    int8_t squares[9];  // room for eight pawns or nine queens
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
};

static_assert(sizeof(Position) == 20 * 16 + 4 && offsetof(Position, key) + 4 == 20 * 16);

// A whole copy in sixteen-byte moves: the string-copy instruction compilers pick for a record of
// this size costs more than the copy itself, and copy-make copies one per move tried. Each move
// is a fixed-size memcpy, so records at any 4-byte boundary (the search stack packs them 324
// bytes apart) are copied without alignment assumptions.
inline void copyPosition(Position& to, const Position& from) {
    auto* target = reinterpret_cast<unsigned char*>(&to);
    const auto* source = reinterpret_cast<const unsigned char*>(&from);
#pragma GCC unroll 20
    for (int offset = 0; offset < 320; offset += 16) {
        __builtin_memcpy(target + offset, source + offset, 16);
    }
    __builtin_memcpy(target + 320, source + 320, 4);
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
    for (int square = 0; square < 64; ++square) mask[square] = 15;
    mask[0] = 13;   // a1
    mask[4] = 12;   // e1
    mask[7] = 14;   // h1
    mask[56] = 7;   // a8
    mask[60] = 3;   // e8
    mask[63] = 11;  // h8
    return mask;
}
inline constexpr std::array<int, 64> castleMask = buildCastleMask();
