// Move ordering: the state the search writes as it learns (hash move, killers, history), the
// ordering scores it gives the generators' lists from that state, and the order in which both
// searches take the moves.
#pragma once

#include <utility>

#include "board/position.h"

extern Move hashMove;                  // the stored best move of the node being ordered, 0 = none
extern Move killerMoves[2][3];         // [side to move][first, second, third]; never cleared
extern int32_t historyTable[64 * 64];  // [from * 64 + to]; cleared at each root search

// Scores the list generateMoves made for the position, every entry in place: promotions by
// piece, captures that win or hold material by victim then by cheaper attacker, then the killers
// of the side to move, then history, and the hash move above all but promotions.
void scoreMoves(const Position& position, MoveList& list);

// Scores the list generateCaptures made for the position by static exchange, a promotion above
// any capture, and keeps, in their order, only the entries scoring strictly above threshold. A
// capture whose victim is worth less than threshold is not exchanged: it cannot reach it.
void scoreCaptures(const Position& position, MoveList& list, int threshold);

// Swaps the highest-scored entry from next on (among equals the one nearest the front) into next
// and returns its move. A partial selection: cutoffs come early, so sorting the whole list would
// be wasted. Always inlined, so that each search's move loop compiles as if it were written out
// there.
[[gnu::always_inline]] inline Move pickNextMove(MoveList& list, int next) {
    int chosen = next;
#pragma GCC unroll 4
    for (int i = next + 1; i < list.count; ++i)
        if (list.entries[i].score > list.entries[chosen].score) chosen = i;
    std::swap(list.entries[next], list.entries[chosen]);
    return list.entries[next].move;
}
