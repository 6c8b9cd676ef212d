#include "board/moveGen.h"

#include "board/attacks.h"
#include "board/captures.h"
#include "board/rays.h"
#include "board/squareSets.h"
#include "search/moveOrdering.h"

namespace {

constexpr int QUEEN_PROMOTION_SCORE = 1333332;
constexpr int ROOK_PROMOTION_SCORE = 666716;
constexpr int BISHOP_PROMOTION_SCORE = 666706;
constexpr int KNIGHT_PROMOTION_SCORE = 666696;
constexpr int GOOD_CAPTURE_BONUS = 666666;
constexpr int KILLER_SCORES[3] = {399999, 266666, 133333};
constexpr int HASH_MOVE_BONUS = 3333330;

// Room kept at the end of the list: a promotion appends four entries at once.
constexpr int LIST_ROOM = MAX_MOVES - 4;

// While in check only moves that may end it are listed; the rest of the legality test is
// makeMove's. The move is tried on a copy of the position that generateMoves makes once for the
// whole list, and taken back after the test.
Position checkTrial;
// With it, the squares where a move of a piece other than the king can end the check at all:
// those of the checking piece and, when it is a slider, of the line between it and the king.
// Any other such move leaves the checker's attack standing, so it needs no trial.
SquareSet blockingSquares;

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

bool endsCheck(const Position& position, int from, int to, int flags) {
    int side = position.sideToMove;
    int king = position.pieceList[side][KING].squares[0];
    int movingPiece = position.squares[from].piece;
    if (movingPiece != KING && !(flags & MOVE_EN_PASSANT) && !(blockingSquares & squareBit(to)))
        return false;
    // The pawn taken en passant; otherwise the destination, which the move fills anyway
    const int taken = flags & MOVE_EN_PASSANT ? (side == WHITE ? to - 8 : to + 8) : to;
    SquareContent* board = checkTrial.squares;
    board[taken] = EMPTY_SQUARE;
    board[to] = board[from];
    board[from] = EMPTY_SQUARE;
    int target = movingPiece == KING ? to : king;
    const bool ends = !isSquareAttacked(target, checkTrial, side ^ 1);
    board[taken] = position.squares[taken];
    board[to] = position.squares[to];
    board[from] = position.squares[from];
    return ends;
}

// Inlined at every call, where the flags are constants: a quiet move then skips the capture
// scoring and a piece move the promotion test without asking.
[[gnu::always_inline]] inline void addMove(const Position& position, int from, int to,
                                           MoveList& list, int flags) {
    // Only hand-made boards come near the end of the list; they lose the moves beyond it
    if (list.count > LIST_ROOM) return;
    ScoredMove& entry = list.entries[list.count];
    entry.move = makeMoveValue(from, to, flags, 0);
    entry.score = 0;
    if (position.inCheck && !endsCheck(position, from, to, flags)) return;

    // Captures that win or hold material first, by victim then by cheaper attacker
    if (flags & MOVE_CAPTURE) {
        int victim = pieceValue[position.squares[to].piece];
        int attacker = pieceValue[position.squares[from].piece];
        if (victim >= attacker || staticExchange(to, position, position.sideToMove, from) >= 0)
            entry.score = victim - attacker / 8 + GOOD_CAPTURE_BONUS;
    }
    if (entry.score == 0) {
        const Move* killers = killerMoves[position.sideToMove];
        if (entry.move == killers[0])
            entry.score = KILLER_SCORES[0];
        else if (entry.move == killers[1])
            entry.score = KILLER_SCORES[1];
        else if (entry.move == killers[2])
            entry.score = KILLER_SCORES[2];
        else
            entry.score = historyTable[from * 64 + to];
    }
    if (entry.move == hashMove) entry.score += HASH_MOVE_BONUS;
    ++list.count;

    // Promotions: four entries, queen first; a piece kind whose list is full (nine already) is
    // not offered, as its tenth piece would have no slot
    if ((to < 8 || to >= 56) && position.squares[from].piece == PAWN) {
        const PieceList* lists = position.pieceList[position.sideToMove];
        Move base = entry.move | Move(MOVE_PROMOTION) << 16;
        --list.count;
        const int promotions[4] = {QUEEN, ROOK, BISHOP, KNIGHT};
        const int scores[4] = {QUEEN_PROMOTION_SCORE, ROOK_PROMOTION_SCORE, BISHOP_PROMOTION_SCORE,
                               KNIGHT_PROMOTION_SCORE};
        for (int i = 0; i < 4; ++i) {
            if (lists[promotions[i]].count >= PIECE_LIST_CAPACITY) continue;
            list.entries[list.count++] = {base | Move(promotions[i]) << 24, scores[i]};
        }
    }
}

void addSliderMoves(const Position& position, int from, int firstDirection, int lastDirection,
                    MoveList& list) {
    int opponent = position.sideToMove ^ 1;
    for (int direction = firstDirection; direction <= lastDirection; ++direction) {
        const Ray& ray = rays[from][direction];
        for (int i = 0; i < ray.length; ++i) {
            int to = ray.squares[i];
            SquareContent content = position.squares[to];
            if (content.piece == EMPTY) {
                addMove(position, from, to, list, 0);
                continue;
            }
            if (content.colour == opponent) addMove(position, from, to, list, MOVE_CAPTURE);
            break;
        }
    }
}

void addStepMoves(const Position& position, int from, const Targets& targets, MoveList& list) {
    int side = position.sideToMove;
    for (int i = 0; i < targets.count; ++i) {
        int to = targets.squares[i];
        SquareContent content = position.squares[to];
        if (content.piece == EMPTY)
            addMove(position, from, to, list, 0);
        else if (content.colour != side)
            addMove(position, from, to, list, MOVE_CAPTURE);
    }
}

void addPawnMoves(const Position& position, MoveList& list) {
    int side = position.sideToMove;
    int opponent = side ^ 1;
    int forward = side == WHITE ? 8 : -8;
    int startRank = side == WHITE ? 1 : 6;
    // Captures towards the a-file side first: +7 for white, -9 for black
    int leftCapture = forward - 1;
    int rightCapture = forward + 1;
    int epSquare = position.epSquare;
    const PieceList& pawns = position.pieceList[side][PAWN];
    for (int i = 0; i < pawns.count; ++i) {
        int from = pawns.squares[i];
        int ahead = from + forward;
        if (position.squares[ahead].piece == EMPTY) {
            addMove(position, from, ahead, list, MOVE_PAWN);
            if ((from >> 3) == startRank && position.squares[ahead + forward].piece == EMPTY)
                addMove(position, from, ahead + forward, list, MOVE_PAWN | MOVE_DOUBLE_STEP);
        }
        int file = from & 7;
        if (file != 0) {
            int to = from + leftCapture;
            if (position.squares[to].colour == opponent)
                addMove(position, from, to, list, MOVE_PAWN | MOVE_CAPTURE);
            else if (to == epSquare && epSquare != 0)
                addMove(position, from, to, list, MOVE_PAWN | MOVE_EN_PASSANT | MOVE_CAPTURE);
        }
        if (file != 7) {
            int to = from + rightCapture;
            if (position.squares[to].colour == opponent)
                addMove(position, from, to, list, MOVE_PAWN | MOVE_CAPTURE);
            else if (to == epSquare && epSquare != 0)
                addMove(position, from, to, list, MOVE_PAWN | MOVE_EN_PASSANT | MOVE_CAPTURE);
        }
    }
}

}  // namespace

void generateMoves(const Position& position, MoveList& list) {
    list.count = 0;
    if (position.inCheck) {
        copyPosition(checkTrial, position);
        blockingSquares = findBlockingSquares(position);
    }
    int side = position.sideToMove;
    const PieceList* pieces = position.pieceList[side];

    addPawnMoves(position, list);
    for (int i = 0; i < pieces[KNIGHT].count; ++i)
        addStepMoves(position, pieces[KNIGHT].squares[i], knightTargets[pieces[KNIGHT].squares[i]],
                     list);
    for (int i = 0; i < pieces[BISHOP].count; ++i)
        addSliderMoves(position, pieces[BISHOP].squares[i], NORTH_EAST, SOUTH_WEST, list);
    for (int i = 0; i < pieces[ROOK].count; ++i)
        addSliderMoves(position, pieces[ROOK].squares[i], EAST, NORTH, list);
    for (int i = 0; i < pieces[QUEEN].count; ++i)
        addSliderMoves(position, pieces[QUEEN].squares[i], NORTH_EAST, NORTH, list);

    // King steps, then castling on the rights alone: makeMove tests the squares
    int king = pieces[KING].squares[0];
    addStepMoves(position, king, kingTargets[king], list);
    int rights = position.castleRights;
    if (side == WHITE) {
        if (rights & WHITE_KING_SIDE) addMove(position, E1, G1, list, MOVE_CASTLE);
        if (rights & WHITE_QUEEN_SIDE) addMove(position, E1, C1, list, MOVE_CASTLE);
    } else {
        if (rights & BLACK_KING_SIDE) addMove(position, E8, G8, list, MOVE_CASTLE);
        if (rights & BLACK_QUEEN_SIDE) addMove(position, E8, C8, list, MOVE_CASTLE);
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
