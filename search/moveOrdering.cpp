#include "search/moveOrdering.h"

#include "board/captures.h"
#include "search/searchThread.h"

namespace {

// clang-format off
// The score of each promotion, by the piece promoted to: above every quiet move, the queen's
// above every capture too.
constexpr int PROMOTION_SCORES[7] = {
//  EMPTY  PAWN   KNIGHT   BISHOP     ROOK     QUEEN  KING
        0,    0,  666696,  666706,  666716,  1333332,    0,
};
// clang-format on
constexpr int GOOD_CAPTURE_BONUS = 666666;
constexpr int KILLER_SCORES[3] = {399999, 266666, 133333};
constexpr int HASH_MOVE_BONUS = 3333330;

// The quiescence search's captures: one that is not exchanged scores the first; a promotion
// adds the second.
constexpr int UNTESTED_CAPTURE_SCORE = -200;
constexpr int CAPTURE_PROMOTION_BONUS = 10000;

}  // namespace

void SearchThread::scoreMoves(const Position& position, MoveList& list, Move hashMove) {
    // Read once: the stores into the list could otherwise be taken to change them
    const Move* killerRow = killerMoves[position.sideToMove];
    const Move killers[3] = {killerRow[0], killerRow[1], killerRow[2]};
    for (int i = 0; i < list.count; ++i) {
        ScoredMove& entry = list.entries[i];
        const Move move = entry.move;
        const int flags = moveFlags(move);
        if (flags & MOVE_PROMOTION) {
            entry.score = PROMOTION_SCORES[movePromotion(move)];
            continue;
        }
        const int from = moveFrom(move);
        const int to = moveTo(move);
        int score = 0;
        // Captures that win or hold material first; a losing one scores as a quiet move
        if (flags & MOVE_CAPTURE) {
            const int victim = pieceValue[position.squares[to].piece];
            const int attacker = pieceValue[position.squares[from].piece];
            if (victim >= attacker || staticExchange(to, position, position.sideToMove, from) >= 0)
                score = victim - attacker / 8 + GOOD_CAPTURE_BONUS;
        }
        if (score == 0) {
            if (move == killers[0])
                score = KILLER_SCORES[0];
            else if (move == killers[1])
                score = KILLER_SCORES[1];
            else if (move == killers[2])
                score = KILLER_SCORES[2];
            else
                score = historyTable[from * 64 + to];
        }
        if (move == hashMove) score += HASH_MOVE_BONUS;
        entry.score = score;
    }
}

void scoreCaptures(const Position& position, MoveList& list, int threshold) {
    const SquareSet occupied = occupiedSquares(position.squares);
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        const Move move = list.entries[i].move;
        const int to = moveTo(move);
        int score = UNTESTED_CAPTURE_SCORE;
        if (pieceValue[position.squares[to].piece] >= threshold)
            score = staticExchange(to, position, position.sideToMove, moveFrom(move), occupied);
        if (moveFlags(move) & MOVE_PROMOTION) score += CAPTURE_PROMOTION_BONUS;
        if (score > threshold) list.entries[kept++] = {move, score};
    }
    list.count = kept;
}
