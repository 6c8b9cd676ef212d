// Move-ordering state written by the search and read by the move generator, and the order in
// which both searches take the moves.
#pragma once

#include <utility>

#include "board/position.h"

extern Move hashMove;                  // the stored best move of the node being generated, 0 = none
extern Move killerMoves[2][3];         // [side to move][first, second, third]; never cleared
extern int32_t historyTable[64 * 64];  // [from * 64 + to]; cleared at each root search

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
