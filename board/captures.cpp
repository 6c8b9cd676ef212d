#include "board/captures.h"

#include <cstring>

#include "board/geometry.h"
#include "board/rays.h"

int captureThreshold = 0;

namespace {

struct Attacker {
    int16_t value;
    int16_t square;
};

// Ordering scores of the capture generator besides the exchange value: a capture whose victim is
// worth less than captureThreshold is not exchange-tested and keeps the first; a promotion adds
// the second.
constexpr int UNTESTED_CAPTURE_SCORE = -200;
constexpr int PROMOTION_BONUS = 10000;

// The pieces of one exchange by colour, on the stack of staticExchange: kept local, the counts
// can live in registers while the scans fill the lists.
constexpr int MAX_ATTACKERS = 17;
struct Attackers {
    Attacker list[2][MAX_ATTACKERS];
    int count[2];
};

// Entries beyond the list's room only arise from hand-made boards with more than sixteen pieces
// a side; they are dropped rather than written past the end.
inline void enterAttacker(Attackers& attackers, int colour, int value, int square) {
    if (attackers.count[colour] < MAX_ATTACKERS)
        attackers.list[colour][attackers.count[colour]++] = {int16_t(value), int16_t(square)};
}

constexpr int diagonalScanOrder[4] = {NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST};
constexpr int straightScanOrder[4] = {EAST, WEST, SOUTH, NORTH};

// The direction leading from square towards other, which must share a line with it.
int directionTowards(int square, int other) {
    int fileStep = (other & 7) > (square & 7) ? 1 : (other & 7) < (square & 7) ? -1 : 0;
    int rankStep = (other >> 3) > (square >> 3) ? 1 : (other >> 3) < (square >> 3) ? -1 : 0;
    for (int direction = 0; direction < 8; ++direction)
        if (directionFile[direction] == fileStep && directionRank[direction] == rankStep)
            return direction;
    return NORTH;  // not reached for squares on a common line
}

// The square of the first piece on a ray, looking from its square index first on; -1 when none.
inline int firstPiece(const Ray& ray, int first, const SquareContent* board) {
    for (int i = first; i < ray.length; ++i)
        if (board[ray.squares[i]].piece != EMPTY) return ray.squares[i];
    return -1;
}

// The first piece on one diagonal from the square: a bishop or queen of either colour, or, next
// to the square, a king or a pawn that captures towards it.
void scanDiagonal(int square, int direction, const SquareContent* board, Attackers& attackers) {
    const Ray& ray = rays[square][direction];
    if (ray.length == 0) return;
    const int nearest = ray.squares[0];
    const SquareContent content = board[nearest];
    if (content.piece != EMPTY) {
        const int pawnCaptures = (direction == NORTH_EAST || direction == NORTH_WEST)
                                     ? content.colour == BLACK
                                     : content.colour == WHITE;
        if ((content.piece == PAWN && pawnCaptures) || content.piece == KING ||
            content.piece == BISHOP || content.piece == QUEEN)
            enterAttacker(attackers, content.colour, pieceValue[content.piece], nearest);
        return;
    }
    const int target = firstPiece(ray, 1, board);
    if (target >= 0 && (board[target].piece == BISHOP || board[target].piece == QUEEN))
        enterAttacker(attackers, board[target].colour, pieceValue[board[target].piece], target);
}

// The first piece on one rank or file from the square: a rook or queen of either colour, or,
// next to the square, a king.
void scanStraight(int square, int direction, const SquareContent* board, Attackers& attackers) {
    const Ray& ray = rays[square][direction];
    const int target = firstPiece(ray, 0, board);
    if (target < 0) return;
    const SquareContent found = board[target];
    if (found.piece == ROOK || found.piece == QUEEN ||
        (found.piece == KING && target == ray.squares[0]))
        enterAttacker(attackers, found.colour, pieceValue[found.piece], target);
}

// An X-ray: the first piece beyond start, which has just captured on square, on the line from
// square through start; a slider of that line's kind joins the exchange.
void scanBehind(int square, int start, const SquareContent* board, int straight,
                Attackers& attackers) {
    const Ray& ray = rays[start][directionTowards(square, start)];
    const int target = firstPiece(ray, 0, board);
    if (target < 0) return;
    const SquareContent found = board[target];
    if (found.piece == QUEEN || found.piece == (straight ? ROOK : BISHOP))
        enterAttacker(attackers, found.colour, pieceValue[found.piece], target);
}

void addKnightAttackers(int square, const SquareContent* board, Attackers& attackers) {
    const Targets& jumps = knightTargets[square];
    for (int i = 0; i < jumps.count; ++i) {
        SquareContent content = board[jumps.squares[i]];
        if (content.piece == KNIGHT)
            enterAttacker(attackers, content.colour, pieceValue[KNIGHT], jumps.squares[i]);
    }
}

}  // namespace

int staticExchange(int square, const Position& position, int side, int from) {
    int opponent = side ^ 1;
    int victim = pieceValue[position.squares[square].piece];

    // The capturing piece leaves its square, so that pieces behind it are found by the scans.
    // The scans read nothing but the squares: only those are copied, not the whole record.
    SquareContent board[64];
    std::memcpy(board, position.squares, sizeof board);
    Attackers attackers;
    attackers.count[BLACK] = 0;
    attackers.count[WHITE] = 0;
    enterAttacker(attackers, side, pieceValue[board[from].piece], from);
    board[from] = EMPTY_SQUARE;

    for (int direction : diagonalScanOrder) scanDiagonal(square, direction, board, attackers);
    addKnightAttackers(square, board, attackers);
    for (int direction : straightScanOrder) scanStraight(square, direction, board, attackers);

    int next[2];
    next[side] = 1;
    next[opponent] = 0;
    int gain = victim;
    int best = victim;
    int colour = opponent;
    while (next[colour] < attackers.count[colour]) {
        // The cheapest remaining piece captures next
        Attacker* list = attackers.list[colour];
        int cheapest = next[colour];
        for (int i = next[colour] + 1; i < attackers.count[colour]; ++i)
            if (list[i].value < list[cheapest].value) cheapest = i;
        Attacker taken = list[cheapest];
        list[cheapest] = list[next[colour]];
        list[next[colour]] = taken;

        if (colour == side) {
            if (gain > best) best = gain;
            gain += attackers.list[opponent][next[opponent] - 1].value;
        } else {
            if (gain < best) best = gain;
            gain -= attackers.list[side][next[side] - 1].value;
        }

        // X-ray: the capturing piece may uncover a slider behind it
        int behind = taken.square;
        if (behind != 0) {
            if (sameRankOrFile[square][behind])
                scanBehind(square, behind, board, 1, attackers);
            else if (board[behind].piece != KNIGHT)
                scanBehind(square, behind, board, 0, attackers);
        }

        ++next[colour];
        colour ^= 1;
    }
    if (colour == side) return gain < best ? gain : best;
    return gain > best ? gain : best;
}

namespace {

void addCapture(const Position& position, int from, int to, MoveList& list, int flags) {
    // The list keeps room for the largest hand-made boards; nothing is written past its end
    if (list.count >= MAX_MOVES) return;
    ScoredMove& entry = list.entries[list.count];
    entry.move = makeMoveValue(from, to, flags, 0);
    entry.score = UNTESTED_CAPTURE_SCORE;
    if (pieceValue[position.squares[to].piece] >= captureThreshold)
        entry.score = staticExchange(to, position, position.sideToMove, from);
    if ((to < 8 || to >= 56) && position.squares[from].piece == PAWN) {
        // A tenth queen would have no slot in its piece list: such a promotion is not offered
        if (position.pieceList[position.sideToMove][QUEEN].count >= PIECE_LIST_CAPACITY) return;
        entry.move = makeMoveValue(from, to, flags | MOVE_PROMOTION, QUEEN);
        entry.score += PROMOTION_BONUS;
    }
    if (entry.score > captureThreshold) ++list.count;
}

void addSliderCaptures(const Position& position, int from, int firstDirection, int lastDirection,
                       MoveList& list) {
    int opponent = position.sideToMove ^ 1;
    for (int direction = firstDirection; direction <= lastDirection; ++direction) {
        const Ray& ray = rays[from][direction];
        for (int i = 0; i < ray.length; ++i) {
            int to = ray.squares[i];
            if (position.squares[to].piece == EMPTY) continue;
            if (position.squares[to].colour == opponent)
                addCapture(position, from, to, list, MOVE_CAPTURE);
            break;
        }
    }
}

void addStepCaptures(const Position& position, int from, const Targets& targets, MoveList& list) {
    int opponent = position.sideToMove ^ 1;
    for (int i = 0; i < targets.count; ++i) {
        int to = targets.squares[i];
        if (position.squares[to].colour == opponent)
            addCapture(position, from, to, list, MOVE_CAPTURE);
    }
}

}  // namespace

void generateCaptures(const Position& position, MoveList& list) {
    list.count = 0;
    int side = position.sideToMove;
    int opponent = side ^ 1;
    const PieceList* pieces = position.pieceList[side];

    // Pawns: the two captures, then the advance to the last rank
    int forward = side == WHITE ? 8 : -8;
    int seventhRank = side == WHITE ? 6 : 1;
    for (int i = 0; i < pieces[PAWN].count; ++i) {
        int from = pieces[PAWN].squares[i];
        int file = from & 7;
        if (file != 0 && position.squares[from + forward - 1].colour == opponent)
            addCapture(position, from, from + forward - 1, list, MOVE_PAWN | MOVE_CAPTURE);
        if (file != 7 && position.squares[from + forward + 1].colour == opponent)
            addCapture(position, from, from + forward + 1, list, MOVE_PAWN | MOVE_CAPTURE);
        if ((from >> 3) == seventhRank && position.squares[from + forward].piece == EMPTY)
            addCapture(position, from, from + forward, list, MOVE_PAWN | MOVE_PROMOTION);
    }
    for (int i = 0; i < pieces[KNIGHT].count; ++i)
        addStepCaptures(position, pieces[KNIGHT].squares[i],
                        knightTargets[pieces[KNIGHT].squares[i]], list);
    for (int i = 0; i < pieces[BISHOP].count; ++i)
        addSliderCaptures(position, pieces[BISHOP].squares[i], NORTH_EAST, SOUTH_WEST, list);
    for (int i = 0; i < pieces[ROOK].count; ++i)
        addSliderCaptures(position, pieces[ROOK].squares[i], EAST, NORTH, list);
    for (int i = 0; i < pieces[QUEEN].count; ++i)
        addSliderCaptures(position, pieces[QUEEN].squares[i], NORTH_EAST, NORTH, list);
    int king = pieces[KING].squares[0];
    addStepCaptures(position, king, kingTargets[king], list);
}
