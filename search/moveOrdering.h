// Move ordering: the ordering scores the generators' lists get (the main search's list from what
// its thread has learnt, SearchThread::scoreMoves), and the order in which both searches take
// the moves.
#pragma once

#include <utility>

#include "board/position.h"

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
