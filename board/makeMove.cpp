#include "board/makeMove.h"

#include <cassert>

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/hashKeys.h"
#include "board/moveGen.h"

namespace {

// A piece list entry moves in place, so the list keeps its order.
inline void replaceSquare(PieceList& list, int from, int to) {
    int i = 0;
    while (list.squares[i] != from) ++i;
    list.squares[i] = int8_t(to);
}

// The last entry takes the removed one's slot.
inline void removeSquare(PieceList& list, int square) {
    int i = 0;
    while (list.squares[i] != square) ++i;
    list.squares[i] = list.squares[--list.count];
}

// The pawn key follows a pawn that leaves a square, or leaves one and enters another.
inline void updatePawnKey(Position& position, int piece, int colour, int square) {
    if (piece == PAWN) xorKey(position.pawnKey, pieceKeys[pieceKeyRow(PAWN, colour)][square]);
}
inline void updatePawnKey(Position& position, int piece, int colour, int from, int to) {
    updatePawnKey(position, piece, colour, from);
    updatePawnKey(position, piece, colour, to);
}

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
    const int file = to & 7;
    if ((file <= 6 && position.squares[to + 1].piece == PAWN &&
         position.squares[to + 1].colour == opponent) ||
        (file >= 1 && position.squares[to - 1].piece == PAWN &&
         position.squares[to - 1].colour == opponent))
        return (from + to) / 2;
    return 0;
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
    HashKey key = position.key;

    // Castling: refused before anything changes
    if (flags & MOVE_CASTLE) {
        if (wasInCheck) return 0;
        for (const CastleSquares& castle : castleSquares) {
            if (castle.kingTo != to) continue;
            for (int i = 0; i < castle.emptyCount; ++i)
                if (position.squares[castle.mustBeEmpty[i]].piece != EMPTY) return 0;
            if (isSquareAttacked(castle.mustNotBeAttacked, position, opponent)) return 0;
            position.squares[castle.rookTo] = position.squares[castle.rookFrom];
            position.squares[castle.rookFrom] = EMPTY_SQUARE;
            xorKey(key, pieceKeys[pieceKeyRow(ROOK, side)][castle.rookTo]);
            xorKey(key, pieceKeys[pieceKeyRow(ROOK, side)][castle.rookFrom]);
            position.hasCastled[castle.colour] = 1;
            replaceSquare(position.pieceList[side][ROOK], castle.rookFrom, castle.rookTo);
            break;
        }
    }

    replaceSquare(position.pieceList[side][piece], from, to);

    // Capture
    const int captured = position.squares[to].piece;
    if (captured != EMPTY) {
        xorKey(key, pieceKeys[pieceKeyRow(captured, opponent)][to]);
        removeSquare(position.pieceList[opponent][captured], to);
        position.material += pieceValue[captured];
        if (captured >= KNIGHT) --position.pieceCount[opponent];
        updatePawnKey(position, captured, opponent, to);
    }

    position.squares[to] = position.squares[from];
    xorKey(key, pieceKeys[pieceKeyRow(piece, side)][from]);
    xorKey(key, pieceKeys[pieceKeyRow(piece, side)][to]);
    position.squares[from] = EMPTY_SQUARE;
    updatePawnKey(position, piece, side, from, to);

    // En passant: the taken pawn stands beside the destination, behind it
    if (flags & MOVE_EN_PASSANT) {
        int taken = side == WHITE ? to - 8 : to + 8;
        position.squares[taken] = EMPTY_SQUARE;
        xorKey(key, pieceKeys[pieceKeyRow(PAWN, opponent)][taken]);
        updatePawnKey(position, PAWN, opponent, taken);
        removeSquare(position.pieceList[opponent][PAWN], taken);
        position.material += pieceValue[PAWN];
    }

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
        int promotion = movePromotion(move);
        PieceList& promoted = position.pieceList[side][promotion];
        // A tenth piece of one kind has no slot; the generator never offers such a promotion
        if (promoted.count >= PIECE_LIST_CAPACITY) return 0;
        xorKey(key, pieceKeys[pieceKeyRow(PAWN, side)][to]);
        updatePawnKey(position, PAWN, side, to);
        position.squares[to].piece = int8_t(promotion);
        promoted.squares[promoted.count++] = int8_t(to);
        removeSquare(position.pieceList[side][PAWN], to);
        position.material += pieceValue[promotion] - pieceValue[PAWN];
        xorKey(key, pieceKeys[pieceKeyRow(promotion, side)][to]);
        ++position.pieceCount[side];
    }

    // Change sides
    position.sideToMove = opponent;
    position.material = -position.material;
    xorKey(key, blackToMoveKey);
    xorKey(key, whiteToMoveKey);
    xorKey(key, epKeys[position.epSquare]);
    xorKey(key, castleKeys[position.castleRights]);

    // An en-passant square only when an enemy pawn could use it
    const int epSquare = epSquareAfter(position, from, to, flags, opponent);
    position.epSquare = epSquare;
    position.halfmoveClock =
        flags & (MOVE_CAPTURE | MOVE_DOUBLE_STEP | MOVE_PAWN) ? 0 : position.halfmoveClock + 1;
    position.castleRights &= castleMask[from] & castleMask[to];
    position.lastMove = move;
    xorKey(key, epKeys[epSquare]);
    xorKey(key, castleKeys[position.castleRights]);
    position.key = key;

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
    HashKey key = position.key;
    HashKey pawnKey = position.pawnKey;
    if (flags & MOVE_CASTLE) {
        for (const CastleSquares& castle : castleSquares) {
            if (castle.kingTo != to) continue;
            xorKey(key, pieceKeys[pieceKeyRow(ROOK, side)][castle.rookTo]);
            xorKey(key, pieceKeys[pieceKeyRow(ROOK, side)][castle.rookFrom]);
        }
    }
    const int captured = position.squares[to].piece;
    if (captured != EMPTY) {
        xorKey(key, pieceKeys[pieceKeyRow(captured, opponent)][to]);
        if (captured == PAWN) xorKey(pawnKey, pieceKeys[pieceKeyRow(PAWN, opponent)][to]);
    }
    xorKey(key, pieceKeys[pieceKeyRow(piece, side)][from]);
    xorKey(key, pieceKeys[pieceKeyRow(piece, side)][to]);
    if (piece == PAWN) {
        xorKey(pawnKey, pieceKeys[pieceKeyRow(PAWN, side)][from]);
        if (!(flags & MOVE_PROMOTION)) xorKey(pawnKey, pieceKeys[pieceKeyRow(PAWN, side)][to]);
    }
    if (flags & MOVE_EN_PASSANT) {
        const HashKey taken =
            pieceKeys[pieceKeyRow(PAWN, opponent)][side == WHITE ? to - 8 : to + 8];
        xorKey(key, taken);
        xorKey(pawnKey, taken);
    }
    if (flags & MOVE_PROMOTION) {
        xorKey(key, pieceKeys[pieceKeyRow(PAWN, side)][to]);
        xorKey(key, pieceKeys[pieceKeyRow(movePromotion(move), side)][to]);
    }
    xorKey(key, blackToMoveKey);
    xorKey(key, whiteToMoveKey);
    xorKey(key, epKeys[position.epSquare]);
    xorKey(key, castleKeys[position.castleRights]);
    xorKey(key, epKeys[epSquareAfter(position, from, to, flags, opponent)]);
    xorKey(key, castleKeys[position.castleRights & castleMask[from] & castleMask[to]]);
    return {key, pawnKey};
}

int makeCapture(Position& position, Move move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int flags = moveFlags(move);
    const int side = position.sideToMove;
    const int opponent = side ^ 1;
    const int piece = position.squares[from].piece;

    replaceSquare(position.pieceList[side][piece], from, to);
    const int captured = position.squares[to].piece;
    if (captured != EMPTY) {
        removeSquare(position.pieceList[opponent][captured], to);
        position.material += pieceValue[captured];
        if (captured >= KNIGHT) --position.pieceCount[opponent];
        updatePawnKey(position, captured, opponent, to);
    }
    position.squares[to] = position.squares[from];
    position.squares[from] = EMPTY_SQUARE;
    updatePawnKey(position, piece, side, from, to);

    if (flags & MOVE_EN_PASSANT) {
        int taken = side == WHITE ? to - 8 : to + 8;
        position.squares[taken] = EMPTY_SQUARE;
        updatePawnKey(position, PAWN, opponent, taken);
        removeSquare(position.pieceList[opponent][PAWN], taken);
        position.material += pieceValue[PAWN];
    }
    if (flags & MOVE_PROMOTION) {
        int promotion = movePromotion(move);
        PieceList& promoted = position.pieceList[side][promotion];
        position.squares[to].piece = int8_t(promotion);
        updatePawnKey(position, PAWN, side, to);
        position.material += pieceValue[promotion] - pieceValue[PAWN];
        ++position.pieceCount[side];
        // The capture generator never offers a tenth piece of one kind; the guard keeps a
        // stray move from writing past the list
        if (promoted.count < PIECE_LIST_CAPACITY) promoted.squares[promoted.count++] = int8_t(to);
        removeSquare(position.pieceList[side][PAWN], to);
    }

    position.sideToMove = opponent;
    position.material = -position.material;
    position.epSquare = 0;
    position.inCheck = 0;
    position.halfmoveClock = 0;
    position.lastMove = move;
    return 1;
}

int isInCheck(const Position& position, int colour) {
    return isSquareAttacked(position.pieceList[colour][KING].squares[0], position, colour ^ 1);
}

int mateStatus(const Position& position) {
    MoveList list;
    generateMoves(position, list);
    for (int i = 0; i < list.count; ++i) {
        Position trial;
        copyPosition(trial, position);
        if (makeMove(trial, list.entries[i].move)) return NO_MATE;
    }
    return isInCheck(position, position.sideToMove) ? CHECKMATE : STALEMATE;
}

void sortMoves(ScoredMove* first, ScoredMove* last) {
    if (last <= first) return;
    for (ScoredMove* current = first + 1; current <= last; ++current) {
        ScoredMove taken = *current;
        ScoredMove* slot = current;
        while (slot > first && (slot - 1)->score < taken.score) {
            *slot = *(slot - 1);
            --slot;
        }
        *slot = taken;
    }
}

int positionIsConsistent(const Position& position, HashKey mixedIn) {
    if (position.sideToMove != WHITE && position.sideToMove != BLACK) return 0;
    if (position.castleRights < 0 || position.castleRights > 15) return 0;
    if (position.epSquare < 0 || position.epSquare > 63) return 0;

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
