// The quiescence search: captures and promotions below the main search's horizon.
#include <algorithm>

#include "board/captures.h"
#include "board/makeMove.h"
#include "eval/evaluate.h"
#include "search/moveOrdering.h"
#include "search/searchThread.h"

namespace {

// A capture must promise to bring the side to move within this margin of alpha.
constexpr int CAPTURE_THRESHOLD_MARGIN = 66;

}  // namespace

void SearchThread::setPvRow(int ply, Move move) {
    Move* row = pvTable[ply];
    row[0] = move;
    int length = 1;
    if (ply < MAX_PLY) {
        // A row below is never longer than the plies left beneath it; the bound only guards
        // against a row left over from a deeper line.
        const Move* below = pvTable[ply + 1];
        for (int i = 0; below[i] != 0 && length < PV_LENGTH - 1; ++i) row[length++] = below[i];
    }
    row[length] = 0;
}

int SearchThread::quiescenceSearch(int ply, int alpha, int beta) {
    const Position& position = searchPositions[ply];
    if (ply > selDepth) selDepth = ply;

    // Stand pat
    int standPat = evaluate(position);
    if (ply >= MAX_PLY || standPat >= beta) {
        pvTable[ply][0] = 0;
        return standPat;
    }
    if (standPat > alpha) alpha = standPat;
    int best = alpha;
    const int startAlpha = alpha;

    // Captures worth searching: a side far below alpha needs one that wins back the difference
    const int threshold = alpha - std::max(position.material, standPat) - CAPTURE_THRESHOLD_MARGIN;
    MoveList& list = searchMoveLists[ply];
    generateCaptures(position, list);
    scoreCaptures(position, list, threshold < 0 ? 0 : threshold);

    for (int next = 0; next < list.count; ++next) {
        const Move move = pickNextMove(list, next);

        ++nodeCount;
        ++nodesSinceCheck;
        // The previous move left its own king en prise: that line is refuted here
        if (position.squares[moveTo(move)].piece == KING) return KING_CAPTURE_SCORE;

        copyPosition(searchPositions[ply + 1], position);
        makeCapture(searchPositions[ply + 1], move);
        int score = -quiescenceSearch(ply + 1, -beta, -alpha);
        if (score > alpha) {
            setPvRow(ply, move);
            if (score >= beta) return score;
            alpha = score;
            best = score;
        }
    }
    if (best == startAlpha) pvTable[ply][0] = 0;
    return best;
}
