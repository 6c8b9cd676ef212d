#include "board/moveGen.h"

#include "board/attacks.h"
#include "board/rays.h"
#include "board/squareSets.h"

namespace {

// Room kept at the end of the list: a promotion appends four entries at once.
constexpr int LIST_ROOM = MAX_MOVES - 4;

// While in check only moves that may end it are listed; the rest of the legality test is
// makeMove's. Each move is tried on a copy of the position that generateMoves makes once for the
// whole list, and taken back after the test. Kept on generateMoves' own stack, so that
// generations may run at once, nested or side by side.
struct CheckFilter {
    Position trial;
    // The squares where a move of a piece other than the king can end the check at all: those
    // of the checking piece and, when it is a slider, of the line between it and the king. Any
    // other such move leaves the checker's attack standing, so it needs no trial.
    SquareSet blockingSquares;
};

// blockingSquares for the side to move's king: by the rules of the attack test, every piece of
// the opponent that attacks it. With two checkers no such move helps; with none (the check flag
// says otherwise, so the position is not one the rules make) every move gets its trial.
SquareSet findBlockingSquares(const Position& position) {
    const int side = position.sideToMove;
    const int king = position.pieceList[side][KING].squares[0];
    const SquareSet occupied = occupiedSquares(position.squares);
    int checkers = 0;
    SquareSet squares = 0;
    for (int direction = 0; direction < 8; ++direction) {
        const int square = nearestOnRay(king, direction, occupied);
        if (square < 0 || position.squares[square].colour != (side ^ 1) ||
            !attacksAlongWalk(position.squares[square], direction,
                              square == rays[king][direction].squares[0]))
            continue;
        ++checkers;
        // The checker and the squares between: the ray from the king up to it
        squares |= raySets[king][direction] & ~raySets[square][direction];
    }
    const Targets& jumps = knightTargets[king];
    for (int i = 0; i < jumps.count; ++i) {
        if (holds(position, jumps.squares[i], KNIGHT, side ^ 1)) {
            ++checkers;
            squares |= squareBit(jumps.squares[i]);
        }
    }
    if (checkers == 0) return ~SquareSet(0);
    return checkers == 1 ? squares : 0;
}

bool endsCheck(const Position& position, CheckFilter& filter, int from, int to, int flags) {
    int side = position.sideToMove;
    int king = position.pieceList[side][KING].squares[0];
    int movingPiece = position.squares[from].piece;
    if (movingPiece != KING && !(flags & MOVE_EN_PASSANT) &&
        !(filter.blockingSquares & squareBit(to)))
        return false;
    // The pawn taken en passant; otherwise the destination, which the move fills anyway
    const int taken = flags & MOVE_EN_PASSANT ? enPassantVictim(to, side) : to;
    SquareContent* board = filter.trial.squares;
    board[taken] = EMPTY_SQUARE;
    board[to] = board[from];
    board[from] = EMPTY_SQUARE;
    int target = movingPiece == KING ? to : king;
    const bool ends = !isSquareAttacked(target, filter.trial, side ^ 1);
    board[taken] = position.squares[taken];
    board[to] = position.squares[to];
    board[from] = position.squares[from];
    return ends;
}

// Inlined at every call, where the flags are constants: a piece move then skips the promotion
// test without asking.
[[gnu::always_inline]] inline void addMove(const Position& position, CheckFilter& filter, int from,
                                           int to, MoveList& list, int flags) {
    // Only hand-made boards come near the end of the list; they lose the moves beyond it
    if (list.count > LIST_ROOM) return;
    if (position.inCheck && !endsCheck(position, filter, from, to, flags)) return;
    const Move move = makeMoveValue(from, to, flags, 0);

    // Promotions: four entries, queen first; a piece kind whose list is full (nine already) is
    // not offered, as its tenth piece would have no slot
    if ((to < A2 || to >= A8) && position.squares[from].piece == PAWN) {
        const PieceList* lists = position.pieceList[position.sideToMove];
        const Move base = move | Move(MOVE_PROMOTION) << 16;
        for (int promotion : {QUEEN, ROOK, BISHOP, KNIGHT}) {
            if (lists[promotion].count >= PIECE_LIST_CAPACITY) continue;
            list.entries[list.count++] = {base | Move(promotion) << 24, 0};
        }
        return;
    }
    list.entries[list.count++] = {move, 0};
}

void addSliderMoves(const Position& position, CheckFilter& filter, int from, int firstDirection,
                    int lastDirection, MoveList& list) {
    int opponent = position.sideToMove ^ 1;
    for (int direction = firstDirection; direction <= lastDirection; ++direction) {
        const Ray& ray = rays[from][direction];
        for (int i = 0; i < ray.length; ++i) {
            int to = ray.squares[i];
            SquareContent content = position.squares[to];
            if (content.piece == EMPTY) {
                addMove(position, filter, from, to, list, 0);
                continue;
            }
            if (content.colour == opponent) addMove(position, filter, from, to, list, MOVE_CAPTURE);
            break;
        }
    }
}

void addStepMoves(const Position& position, CheckFilter& filter, int from, const Targets& targets,
                  MoveList& list) {
    int side = position.sideToMove;
    for (int i = 0; i < targets.count; ++i) {
        int to = targets.squares[i];
        SquareContent content = position.squares[to];
        if (content.piece == EMPTY)
            addMove(position, filter, from, to, list, 0);
        else if (content.colour != side)
            addMove(position, filter, from, to, list, MOVE_CAPTURE);
    }
}

void addPawnMoves(const Position& position, CheckFilter& filter, MoveList& list) {
    int side = position.sideToMove;
    int opponent = side ^ 1;
    int forward = side == WHITE ? 8 : -8;
    int startRank = side == WHITE ? RANK_2 : RANK_7;
    // Captures towards the a-file side first: +7 for white, -9 for black
    int leftCapture = forward - 1;
    int rightCapture = forward + 1;
    int epSquare = position.epSquare;
    const PieceList& pawns = position.pieceList[side][PAWN];
    for (int i = 0; i < pawns.count; ++i) {
        int from = pawns.squares[i];
        int ahead = from + forward;
        if (position.squares[ahead].piece == EMPTY) {
            addMove(position, filter, from, ahead, list, MOVE_PAWN);
            if (rankOf(from) == startRank && position.squares[ahead + forward].piece == EMPTY)
                addMove(position, filter, from, ahead + forward, list,
                        MOVE_PAWN | MOVE_DOUBLE_STEP);
        }
        int file = fileOf(from);
        if (file != FILE_A) {
            int to = from + leftCapture;
            if (position.squares[to].colour == opponent)
                addMove(position, filter, from, to, list, MOVE_PAWN | MOVE_CAPTURE);
            else if (to == epSquare && epSquare != 0)
                addMove(position, filter, from, to, list,
                        MOVE_PAWN | MOVE_EN_PASSANT | MOVE_CAPTURE);
        }
        if (file != FILE_H) {
            int to = from + rightCapture;
            if (position.squares[to].colour == opponent)
                addMove(position, filter, from, to, list, MOVE_PAWN | MOVE_CAPTURE);
            else if (to == epSquare && epSquare != 0)
                addMove(position, filter, from, to, list,
                        MOVE_PAWN | MOVE_EN_PASSANT | MOVE_CAPTURE);
        }
    }
}

}  // namespace

void generateMoves(const Position& position, MoveList& list) {
    list.count = 0;
    CheckFilter filter;
    if (position.inCheck) {
        copyPosition(filter.trial, position);
        filter.blockingSquares = findBlockingSquares(position);
    }
    int side = position.sideToMove;
    const PieceList* pieces = position.pieceList[side];

    addPawnMoves(position, filter, list);
    for (int i = 0; i < pieces[KNIGHT].count; ++i)
        addStepMoves(position, filter, pieces[KNIGHT].squares[i],
                     knightTargets[pieces[KNIGHT].squares[i]], list);
    for (int i = 0; i < pieces[BISHOP].count; ++i)
        addSliderMoves(position, filter, pieces[BISHOP].squares[i], NORTH_EAST, SOUTH_WEST, list);
    for (int i = 0; i < pieces[ROOK].count; ++i)
        addSliderMoves(position, filter, pieces[ROOK].squares[i], EAST, NORTH, list);
    for (int i = 0; i < pieces[QUEEN].count; ++i)
        addSliderMoves(position, filter, pieces[QUEEN].squares[i], NORTH_EAST, NORTH, list);

    // King steps, then castling on the rights alone: makeMove tests the squares
    int king = pieces[KING].squares[0];
    addStepMoves(position, filter, king, kingTargets[king], list);
    int rights = position.castleRights;
    if (side == WHITE) {
        if (rights & WHITE_KING_SIDE) addMove(position, filter, E1, G1, list, MOVE_CASTLE);
        if (rights & WHITE_QUEEN_SIDE) addMove(position, filter, E1, C1, list, MOVE_CASTLE);
    } else {
        if (rights & BLACK_KING_SIDE) addMove(position, filter, E8, G8, list, MOVE_CASTLE);
        if (rights & BLACK_QUEEN_SIDE) addMove(position, filter, E8, C8, list, MOVE_CASTLE);
    }
}

int isGeneratedMove(const Position& position, Move move) {
    if (move == 0) return 0;
    MoveList list;
    generateMoves(position, list);
    for (int i = 0; i < list.count; ++i)
        if (list.entries[i].move == move) return 1;
    return 0;
}
