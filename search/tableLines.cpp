#include "search/tableLines.h"

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "eval/evaluate.h"
#include "search/hashTables.h"

namespace {

// The move the table holds for the position as the last search keyed it, when legal there.
Move tableMove(const Position& position) {
    HashKey key = position.key;
    xorKey(key, phaseKeys[gamePhase]);
    const Move move = probeBestMove(key);
    return isLegalMove(position, move) ? move : 0;
}

}  // namespace

int extendFromTable(const Position& root, Move* line, int length) {
    Position position = root;
    HashKey seen[PV_LENGTH];
    int count = 0;
    for (; count < PV_LENGTH - 1 && line[count] != 0; ++count) {
        seen[count] = position.key;
        if (!makeLegalMove(position, line[count])) {
            line[count] = 0;
            return count;
        }
    }
    while (count < length && count < PV_LENGTH - 1) {
        const Move move = tableMove(position);
        if (move == 0) break;
        seen[count] = position.key;
        Position next = position;
        makeMove(next, move);
        // A position the line has passed through already would only repeat the moves after it
        bool repeats = false;
        for (int i = 0; i <= count && !repeats; ++i) repeats = seen[i] == next.key;
        if (repeats) break;
        line[count++] = move;
        position = next;
    }
    line[count] = 0;
    return count;
}

Move ponderReplyAfter(const Position& root, Move move, const Move* line) {
    Position after = root;
    if (!makeLegalMove(after, move)) return 0;
    if (line[0] == move && isLegalMove(after, line[1])) return line[1];
    Move extended[PV_LENGTH] = {move};
    if (extendFromTable(root, extended, 2) == 2) return extended[1];
    MoveList list;
    generateMoves(after, list);
    Move best = 0;
    int bestScore = 0;
    for (int i = 0; i < list.count; ++i) {
        Position reply = after;
        if (!makeMove(reply, list.entries[i].move)) continue;
        // The evaluation is the mover's, to move again: the reply that leaves it least
        const int score = evaluate(reply);
        if (best == 0 || score < bestScore) {
            best = list.entries[i].move;
            bestScore = score;
        }
    }
    return best;
}

int atTableLimit(int score) {
    if (score >= MAX_STORED_VALUE && score <= MATE_THRESHOLD) return 1;
    if (score <= -MAX_STORED_VALUE && score >= -MATE_THRESHOLD) return -1;
    return 0;
}
