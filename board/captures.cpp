#include "board/captures.h"

#include <bit>

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/rays.h"
#include "board/squareSets.h"

namespace {

struct Attacker {
    int16_t value;
    int16_t square;
};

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

// The scans below find the first piece of each walk from the occupied squares, in which the
// capturing piece's square is left out: it has left, and pieces behind it take part.

// The first piece on one walk from the square, when it takes part: a slider of the walk's line,
// or next to the square a king or a pawn that captures towards it, of either colour.
template <int direction>
void scanLine(int square, const SquareContent* board, SquareSet occupied, Attackers& attackers) {
    const int target = nearestOnRay(square, direction, occupied);
    if (target >= 0 &&
        attacksAlongWalk(board[target], direction, target == rays[square][direction].squares[0]))
        enterAttacker(attackers, board[target].colour, pieceValue[board[target].piece], target);
}

// An X-ray: the first piece beyond start, which has just captured on square, on the line from
// square through start; a slider of that line's kind joins the exchange. A knight shares no line
// with the square and uncovers nothing.
void scanBehind(int square, int start, const SquareContent* board, SquareSet occupied,
                Attackers& attackers) {
    const int line = directionBit[square][start];
    if (line == 0) return;
    const int target = nearestOnRay(start, std::countr_zero(unsigned(line)), occupied);
    if (target < 0) return;
    const SquareContent found = board[target];
    if (found.piece == QUEEN || found.piece == (line & STRAIGHT_DIRECTIONS ? ROOK : BISHOP))
        enterAttacker(attackers, found.colour, pieceValue[found.piece], target);
}

// The first piece of each diagonal and of each rank and file from the square, in the orders the
// exchange enters them.
void addDiagonalAttackers(int square, const SquareContent* board, SquareSet occupied,
                          Attackers& attackers) {
    scanLine<NORTH_EAST>(square, board, occupied, attackers);
    scanLine<NORTH_WEST>(square, board, occupied, attackers);
    scanLine<SOUTH_WEST>(square, board, occupied, attackers);
    scanLine<SOUTH_EAST>(square, board, occupied, attackers);
}
void addStraightAttackers(int square, const SquareContent* board, SquareSet occupied,
                          Attackers& attackers) {
    scanLine<EAST>(square, board, occupied, attackers);
    scanLine<WEST>(square, board, occupied, attackers);
    scanLine<SOUTH>(square, board, occupied, attackers);
    scanLine<NORTH>(square, board, occupied, attackers);
}

// The knights that jump to the square, from the piece lists. Their order does not matter: they are
// worth the same and uncover nothing, so any order gives the same exchange.
void addKnightAttackers(int square, const Position& position, int from, Attackers& attackers) {
    for (int colour = BLACK; colour <= WHITE; ++colour) {
        const PieceList& knights = position.pieceList[colour][KNIGHT];
        for (int i = 0; i < knights.count; ++i)
            if (knightJump[square][knights.squares[i]] && knights.squares[i] != from)
                enterAttacker(attackers, colour, pieceValue[KNIGHT], knights.squares[i]);
    }
}

}  // namespace

int staticExchange(int square, const Position& position, int side, int from, SquareSet occupied) {
    const SquareContent* board = position.squares;
    int opponent = side ^ 1;
    int victim = pieceValue[board[square].piece];

    Attackers attackers;
    attackers.count[BLACK] = 0;
    attackers.count[WHITE] = 0;
    enterAttacker(attackers, side, pieceValue[board[from].piece], from);
    occupied &= ~squareBit(from);

    addDiagonalAttackers(square, board, occupied, attackers);
    addKnightAttackers(square, position, from, attackers);
    addStraightAttackers(square, board, occupied, attackers);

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
        scanBehind(square, taken.square, board, occupied, attackers);

        ++next[colour];
        colour ^= 1;
    }
    if (colour == side) return gain < best ? gain : best;
    return gain > best ? gain : best;
}

int staticExchange(int square, const Position& position, int side, int from) {
    return staticExchange(square, position, side, from, occupiedSquares(position.squares));
}

namespace {

void addCapture(const Position& position, int from, int to, MoveList& list, int flags) {
    // The list keeps room for the largest hand-made boards; nothing is written past its end
    if (list.count >= MAX_MOVES) return;
    Move move = makeMoveValue(from, to, flags, 0);
    if ((to < A2 || to >= A8) && position.squares[from].piece == PAWN) {
        // A tenth queen would have no slot in its piece list: such a promotion is not offered
        if (position.pieceList[position.sideToMove][QUEEN].count >= PIECE_LIST_CAPACITY) return;
        move = makeMoveValue(from, to, flags | MOVE_PROMOTION, QUEEN);
    }
    list.entries[list.count++] = {move, 0};
}

void addSliderCaptures(const Position& position, SquareSet occupied, int from, int firstDirection,
                       int lastDirection, MoveList& list) {
    int opponent = position.sideToMove ^ 1;
    for (int direction = firstDirection; direction <= lastDirection; ++direction) {
        const int to = nearestOnRay(from, direction, occupied);
        if (to >= 0 && position.squares[to].colour == opponent)
            addCapture(position, from, to, list, MOVE_CAPTURE);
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
    const SquareSet occupied = occupiedSquares(position.squares);

    // Pawns: the two captures, then the advance to the last rank
    int forward = side == WHITE ? 8 : -8;
    int seventhRank = side == WHITE ? RANK_7 : RANK_2;
    for (int i = 0; i < pieces[PAWN].count; ++i) {
        int from = pieces[PAWN].squares[i];
        int file = fileOf(from);
        if (file != FILE_A && position.squares[from + forward - 1].colour == opponent)
            addCapture(position, from, from + forward - 1, list, MOVE_PAWN | MOVE_CAPTURE);
        if (file != FILE_H && position.squares[from + forward + 1].colour == opponent)
            addCapture(position, from, from + forward + 1, list, MOVE_PAWN | MOVE_CAPTURE);
        if (rankOf(from) == seventhRank && position.squares[from + forward].piece == EMPTY)
            addCapture(position, from, from + forward, list, MOVE_PAWN | MOVE_PROMOTION);
    }
    for (int i = 0; i < pieces[KNIGHT].count; ++i)
        addStepCaptures(position, pieces[KNIGHT].squares[i],
                        knightTargets[pieces[KNIGHT].squares[i]], list);
    for (int i = 0; i < pieces[BISHOP].count; ++i)
        addSliderCaptures(position, occupied, pieces[BISHOP].squares[i], NORTH_EAST, SOUTH_WEST,
                          list);
    for (int i = 0; i < pieces[ROOK].count; ++i)
        addSliderCaptures(position, occupied, pieces[ROOK].squares[i], EAST, NORTH, list);
    for (int i = 0; i < pieces[QUEEN].count; ++i)
        addSliderCaptures(position, occupied, pieces[QUEEN].squares[i], NORTH_EAST, NORTH, list);
    int king = pieces[KING].squares[0];
    addStepCaptures(position, king, kingTargets[king], list);
}
