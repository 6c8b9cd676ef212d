#include "board/makeMove.h"

#include <cassert>

#include "board/attacks.h"
#include "board/boardSteps.h"
#include "board/geometry.h"
#include "board/hashKeys.h"
#include "board/moveGen.h"

namespace {

struct CastleSquares {
    int kingTo;
    int mustBeEmpty[3];
    int emptyCount;
    int mustNotBeAttacked;
    int rookFrom;
    int rookTo;
    int colour;
};

// clang-format off
constexpr CastleSquares castleSquares[4] = {
//  to  must be empty     not attacked  rook      castles
    {G1, {F1, G1,  0}, 2,  F1,          H1, F1,  WHITE},  // e1-g1
    {C1, {B1, C1, D1}, 3,  D1,          A1, D1,  WHITE},  // e1-c1
    {G8, {F8, G8,  0}, 2,  F8,          H8, F8,  BLACK},  // e8-g8
    {C8, {B8, C8, D8}, 3,  D8,          A8, D8,  BLACK},  // e8-c8
};
// clang-format on

// The en-passant square a move leaves: only when a pawn of the opponent (of the side making the
// move) stands beside the double step's destination. The squares beside it are the same before
// the move and after.
int epSquareAfter(const Position& position, int from, int to, int flags, int opponent) {
    if (!(flags & MOVE_DOUBLE_STEP)) return 0;
    const int file = fileOf(to);
    if ((file != FILE_H && holds(position, to + 1, PAWN, opponent)) ||
        (file != FILE_A && holds(position, to - 1, PAWN, opponent)))
        return (from + to) / 2;
    return 0;
}

// The pieces every move shifts, the castling rook aside: the piece captured off the destination,
// the mover onto it, and the pawn taken en passant off its square.
[[gnu::always_inline]] inline void shiftPieces(Position& position, PositionKeys& keys, int piece,
                                               int from, int to, int flags) {
    const int side = position.sideToMove;
    const int captured = position.squares[to].piece;
    if (captured != EMPTY) removePiece(position, keys, captured, side ^ 1, to);
    movePiece(position, keys, piece, side, from, to);
    if (flags & MOVE_EN_PASSANT)
        removePiece(position, keys, PAWN, side ^ 1, enPassantVictim(to, side));
}

// The side to move's pawn on square becomes a piece of the kind promotion.
inline void promotePawn(Position& position, PositionKeys& keys, int promotion, int square) {
    removePiece(position, keys, PAWN, position.sideToMove, square);
    putPiece(position, keys, promotion, position.sideToMove, square);
}

// The turn passes: the side-to-move entries of the key swap, and its en-passant and castling
// entries change from those before the move to those after it.
inline void passTurnKeys(HashKey& key, int epBefore, int rightsBefore, int epAfter,
                         int rightsAfter) {
    xorKey(key, blackToMoveKey);
    xorKey(key, whiteToMoveKey);
    xorKey(key, epKeys[epBefore]);
    xorKey(key, castleKeys[rightsBefore]);
    xorKey(key, epKeys[epAfter]);
    xorKey(key, castleKeys[rightsAfter]);
}

// makeMove without its debug checks.
int makeMoveInPlace(Position& position, Move move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int flags = moveFlags(move);
    const int side = position.sideToMove;
    const int opponent = side ^ 1;
    const int piece = position.squares[from].piece;
    const int wasInCheck = position.inCheck;
    PositionKeys keys = {position.key, position.pawnKey};

    // Castling: refused before anything changes
    if (flags & MOVE_CASTLE) {
        if (wasInCheck) return 0;
        for (const CastleSquares& castle : castleSquares) {
            if (castle.kingTo != to) continue;
            for (int i = 0; i < castle.emptyCount; ++i)
                if (position.squares[castle.mustBeEmpty[i]].piece != EMPTY) return 0;
            if (isSquareAttacked(castle.mustNotBeAttacked, position, opponent)) return 0;
            movePiece(position, keys, ROOK, side, castle.rookFrom, castle.rookTo);
            position.hasCastled[castle.colour] = 1;
            break;
        }
    }

    // Capture, the move itself, en passant
    shiftPieces(position, keys, piece, from, to, flags);

    // Legality: a side in check only got moves that end the check
    if (!wasInCheck) {
        int king = position.pieceList[side][KING].squares[0];
        if (!(flags & MOVE_EN_PASSANT) && piece != KING) {
            // Only a pin on the line through from can expose the king
            if (sameLine[from][king]) {
                int exposed = sameRankOrFile[from][king]
                                  ? straightAttacks(king, position, opponent)
                                  : diagonalAttacks(king, position, opponent);
                if (exposed) return 0;
            }
        } else if (isSquareAttacked(king, position, opponent)) {
            return 0;
        }
    }

    // Promotion
    if (flags & MOVE_PROMOTION) {
        const int promotion = movePromotion(move);
        // A tenth piece of one kind has no slot; the generator never offers such a promotion
        if (position.pieceList[side][promotion].count >= PIECE_LIST_CAPACITY) return 0;
        promotePawn(position, keys, promotion, to);
    }

    // Change sides; an en-passant square only when an enemy pawn could use it
    const int epSquare = epSquareAfter(position, from, to, flags, opponent);
    const int rights = position.castleRights & castleMask[from] & castleMask[to];
    passTurnKeys(keys.key, position.epSquare, position.castleRights, epSquare, rights);
    position.sideToMove = opponent;
    position.material = -position.material;
    position.epSquare = epSquare;
    position.halfmoveClock =
        flags & (MOVE_CAPTURE | MOVE_DOUBLE_STEP | MOVE_PAWN) ? 0 : position.halfmoveClock + 1;
    position.castleRights = rights;
    position.lastMove = move;
    position.key = keys.key;
    position.pawnKey = keys.pawnKey;

    // Check given to the opponent: by the moved piece, then discovered, en passant, castling
    int enemyKing = position.pieceList[opponent][KING].squares[0];
    int mover = position.squares[to].piece;
    int check = 0;
    if ((mover == BISHOP || mover == QUEEN) && sameDiagonal[to][enemyKing]) {
        check = diagonalAttacks(enemyKing, position, side);
    } else if ((mover == ROOK || mover == QUEEN) && sameRankOrFile[to][enemyKing]) {
        check = straightAttacks(enemyKing, position, side);
    } else if (mover == PAWN && sameDiagonal[to][enemyKing] &&
               (opponent == WHITE ? to == enemyKing + 7 || to == enemyKing + 9
                                  : to == enemyKing - 7 || to == enemyKing - 9)) {
        position.inCheck = 1;
        return 1;
    }
    if (!check && sameLine[from][enemyKing])
        check = sameRankOrFile[from][enemyKing] ? straightAttacks(enemyKing, position, side)
                                                : diagonalAttacks(enemyKing, position, side);
    if (!check && (flags & MOVE_EN_PASSANT)) check = isSquareAttacked(enemyKing, position, side);
    if (!check && (flags & MOVE_CASTLE)) check = straightAttacks(enemyKing, position, side);
    if (!check && mover == KNIGHT && knightJump[to][enemyKing]) check = 1;
    position.inCheck = check;
    return 1;
}

#ifndef NDEBUG
// What the holder has mixed into the key: the difference from the key derived from scratch.
HashKey mixedInKey(const Position& position) {
    Position derived = position;
    HashKey key = derivePosition(derived);
    xorKey(key, position.key);
    return key;
}
#endif

}  // namespace

int makeMove(Position& position, Move move) {
#ifdef NDEBUG
    return makeMoveInPlace(position, move);
#else
    // The move carries whatever was mixed into the key along unchanged.
    const HashKey mixedIn = mixedInKey(position);
    assert(positionIsConsistent(position, mixedIn));
    const int legal = makeMoveInPlace(position, move);
    assert(!legal || positionIsConsistent(position, mixedIn));
    return legal;
#endif
}

KeysAfterMove keysAfterMove(const Position& position, Move move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int flags = moveFlags(move);
    const int side = position.sideToMove;
    const int opponent = side ^ 1;
    const int piece = position.squares[from].piece;
    PositionKeys keys = {position.key, position.pawnKey};
    // The keys of makeMove's steps, in its order: the castling rook, the captured piece, the
    // mover, the pawn taken en passant, the promotion
    if (flags & MOVE_CASTLE) {
        for (const CastleSquares& castle : castleSquares)
            if (castle.kingTo == to)
                movePieceKeys(keys, ROOK, side, castle.rookFrom, castle.rookTo);
    }
    const int captured = position.squares[to].piece;
    if (captured != EMPTY) togglePieceKeys(keys, captured, opponent, to);
    movePieceKeys(keys, piece, side, from, to);
    if (flags & MOVE_EN_PASSANT) togglePieceKeys(keys, PAWN, opponent, enPassantVictim(to, side));
    if (flags & MOVE_PROMOTION) {
        togglePieceKeys(keys, PAWN, side, to);
        togglePieceKeys(keys, movePromotion(move), side, to);
    }
    passTurnKeys(keys.key, position.epSquare, position.castleRights,
                 epSquareAfter(position, from, to, flags, opponent),
                 position.castleRights & castleMask[from] & castleMask[to]);
    return keys;
}

int makeCapture(Position& position, Move move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int flags = moveFlags(move);
    const int piece = position.squares[from].piece;
    // The light make leaves the key as it was; the pawns' key, which the evaluation reads, follows
    PositionKeys keys = {position.key, position.pawnKey};

    shiftPieces(position, keys, piece, from, to, flags);
    if (flags & MOVE_PROMOTION) promotePawn(position, keys, movePromotion(move), to);

    position.sideToMove ^= 1;
    position.material = -position.material;
    position.pawnKey = keys.pawnKey;
    position.epSquare = 0;
    position.inCheck = 0;
    position.halfmoveClock = 0;
    position.lastMove = move;
    return 1;
}

int isInCheck(const Position& position, int colour) {
    return isSquareAttacked(position.pieceList[colour][KING].squares[0], position, colour ^ 1);
}

MateResult mateStatus(const Position& position) {
    MoveList list;
    generateMoves(position, list);
    for (int i = 0; i < list.count; ++i) {
        Position trial;
        copyPosition(trial, position);
        if (makeMove(trial, list.entries[i].move)) return NO_MATE;
    }
    return isInCheck(position, position.sideToMove) ? CHECKMATE : STALEMATE;
}

int positionIsConsistent(const Position& position, HashKey mixedIn) {
    if (position.sideToMove != WHITE && position.sideToMove != BLACK) return 0;
    if (position.castleRights < 0 || position.castleRights > ALL_CASTLE_RIGHTS) return 0;
    if (position.epSquare < A1 || position.epSquare > H8) return 0;

    // Every list entry names a square holding that piece, and no square is listed twice
    int listed[64] = {};
    for (int colour = BLACK; colour <= WHITE; ++colour)
        for (int piece = EMPTY; piece <= KING; ++piece) {
            const PieceList& list = position.pieceList[colour][piece];
            if (list.count < 0 || list.count > PIECE_LIST_CAPACITY ||
                (piece == EMPTY && list.count != 0))
                return 0;
            for (int i = 0; i < list.count; ++i) {
                int square = list.squares[i];
                if (square < A1 || square > H8 || !holds(position, square, piece, colour)) return 0;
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
    xorKey(key, mixedIn);
    if (!(key == position.key)) return 0;
    if (!(derived.pawnKey == position.pawnKey)) return 0;
    if (derived.material != position.material) return 0;
    if (derived.pieceCount[BLACK] != position.pieceCount[BLACK] ||
        derived.pieceCount[WHITE] != position.pieceCount[WHITE])
        return 0;
    if (position.inCheck != isInCheck(position, position.sideToMove)) return 0;
    return 1;
}

int makeLegalMove(Position& position, Move move) {
    if (!isGeneratedMove(position, move)) return 0;
    Position next = position;
    if (!makeMove(next, move)) return 0;
    position = next;
    return 1;
}

int isLegalMove(const Position& position, Move move) {
    Position copy = position;
    return makeLegalMove(copy, move);
}
