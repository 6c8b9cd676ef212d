// The main search: negamax alpha-beta with principal-variation search, the transposition table,
// null move with mate-threat detection, internal iterative deepening, fractional extensions,
// futility reductions, killers and history. Depth is counted in 1/64 of a ply.
#include <algorithm>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "search/hashTables.h"
#include "search/moveOrdering.h"
#include "search/searchConstants.h"
#include "search/searchThread.h"

namespace {

// The table counts depths in half plies: a node stores one more than its half plies, a
// quiescence result 0.
constexpr int HALF_PLY = ONE_PLY / 2;
// The null move is tried only while the side to move's material is above beta less this margin.
// Style 2 reduces the null move by one ply more from this depth on.
constexpr int NULL_MOVE_MATERIAL_MARGIN = 100;
constexpr int STYLE_2_DEEPER_NULL_DEPTH = 6 * ONE_PLY;
// Internal iterative deepening at principal-variation nodes without a hash move: deeper than
// this, a search this much shallower finds the move to try first.
constexpr int IID_MIN_DEPTH = 2 * ONE_PLY;
constexpr int IID_REDUCTION = 2 * ONE_PLY;
// Futility: a move after which the side to move stays below alpha even with the margin loses a
// ply; the wide margin from two plies of depth on, and from the third iteration on only.
constexpr int FUTILITY_WIDE_DEPTH = 2 * ONE_PLY;
constexpr int FUTILITY_WIDE_MARGIN = 666;
constexpr int FUTILITY_NARROW_MARGIN = 66;
constexpr int FUTILITY_FIRST_ITERATION = 3;
// From this iteration on the root watches its first move: its manager hears of its score (more
// time when it falls), and a fail low returns at once.
constexpr int ROOT_WATCH_ITERATION = 4;

int storedDepth(int depth) { return depth / HALF_PLY + 1; }
int wholePlies(int depth) { return depth & ~(ONE_PLY - 1); }

}  // namespace

// A principal-variation node's window is at least as wide as the root's, seen from its side.
int SearchThread::isPvNode(int alpha, int beta, int ply) const {
    if (ply % 2 == 0)
        return alpha <= std::max(rootAlpha, -MATE_THRESHOLD) &&
               beta >= std::min(rootBeta, MATE_THRESHOLD);
    return alpha <= std::max(-rootBeta, -MATE_THRESHOLD) &&
           beta >= std::min(-rootAlpha, MATE_THRESHOLD);
}

int SearchThread::mustStop() {
    if (nodesSinceCheck <= checkInterval) return 0;
    if (nodeBudget != nullptr) chargeNodes();
    if (observer != nullptr) return observer->limitReached(*this);
    nodesSinceCheck = 0;
    publishedNodes.store(nodeCount, std::memory_order_relaxed);
    return (stopFlag != nullptr && stopFlag->load(std::memory_order_relaxed)) ||
           (nodeBudget != nullptr && nodeBudget->exhausted.load(std::memory_order_relaxed));
}

void SearchThread::chargeNodes() {
    const int64_t fresh = nodeCount - chargedNodes;
    chargedNodes = nodeCount;
    const int64_t spent = nodeBudget->spent.fetch_add(fresh, std::memory_order_relaxed) + fresh;
    if (spent >= nodeBudget->limit) nodeBudget->exhausted.store(1, std::memory_order_relaxed);
}

int SearchThread::rootMoveExcluded(Move move) const {
    for (int i = 0; i < excludedRootMoveCount; ++i)
        if (excludedRootMoves[i] == move) return 1;
    return !searchMoves.empty() &&
           std::find(searchMoves.begin(), searchMoves.end(), move) == searchMoves.end();
}

void SearchThread::updateKillersAndHistory(const Position& position, Move move, int depth) {
    historyTable[moveFrom(move) * 64 + moveTo(move)] += depth + 1;
    Move* killers = killerMoves[position.sideToMove];
    if (killers[1] != move) killers[2] = killers[1];
    killers[1] = killers[0];
    killers[0] = move;
}

int nullMoveAllowed(const Position& position, int ply, int beta, int nullMoveUseful) {
    return nullMoveReduction != 0 && ply > 0 && !position.inCheck && nullMoveUseful &&
           ply < MAX_PLY - 1 && position.pieceCount[position.sideToMove] > 1 &&
           position.lastMove != 0 && position.material > beta - NULL_MOVE_MATERIAL_MARGIN;
}

int SearchThread::extendedDepth(int depth, int ply, Move move, int listCount, int threat) {
    const Position& parent = searchPositions[ply];
    Position& child = searchPositions[ply + 1];
    const int entryWhole = wholePlies(depth);
    int d = depth;
    if (d / ONE_PLY + ply < MAX_PLY - 1) {
        // Each test that holds adds its amount until the depth passes the next whole ply; the
        // tests are taken in this order, each only while the depth has not passed it yet.
        const int flags = moveFlags(move);
        const int to = moveTo(move);
        if (child.inCheck) d += checkExtension;
        if (wholePlies(d) <= entryWhole && parent.inCheck && listCount == 1)
            d += singleReplyExtension;
        if (wholePlies(d) <= entryWhole && (flags & MOVE_CAPTURE) && ply > 0 &&
            (moveFlags(parent.lastMove) & MOVE_CAPTURE) &&
            searchPositions[ply - 1].material == child.material && parent.squares[to].piece != PAWN)
            d += recaptureExtension;
        if (wholePlies(d) <= entryWhole && threat) d += threatExtension;
        // either side's seventh or last rank
        if (wholePlies(d) <= entryWhole && (flags & MOVE_PAWN) && (to >= A7 || to <= H2))
            d += pawnPushExtension;
        // A check is never answered by the quiescence search directly
        if (wholePlies(d) <= entryWhole && d < ONE_PLY && child.inCheck) d = ONE_PLY;
    }
    child.extended = wholePlies(d) > entryWhole ? 1 : 0;
    return d;
}

int SearchThread::alphaBetaSearch(int alpha, int beta, int depth, int ply) {
    Position& position = searchPositions[ply];
    if (ply > selDepth) selDepth = ply;

    // Entry
    if (alpha < ply - MATE_SCORE) alpha = ply - MATE_SCORE;
    int best = ply - MATE_SCORE;
    const int entryAlpha = alpha;
    const int entryDepth = depth;
    int firstMove = 1;
    int nullMoveUseful = 1;
    int threat = 0;
    int futile = 0;
    Move nodeHashMove = 0;
    Move bestMove = 0;

    if (ply == 0) {
        nodeHashMove = probeBestMove(position.key);
        rootMovesSearched = 0;
    } else {
        // Clock and input
        if (mustStop()) return SEARCH_ABORTED;

        // Key history: the plain key, comparable with the game's own positions
        HashKey plainKey = position.key;
        xorKey(plainKey, phaseKeys[gamePhase]);
        const int historyIndex = historyBase + ply;
        keyHistory[historyIndex] = plainKey;

        // Fifty-move rule
        if (position.halfmoveClock >= 100) {
            pvTable[ply][0] = 0;
            return 0;
        }

        // Repetition: one earlier occurrence is enough inside the search
        const int oldest = std::max(historyIndex - position.halfmoveClock, 0);
        for (int i = historyIndex - 2; i >= oldest; i -= 2) {
            if (keyHistory[i] == plainKey) {
                pvTable[ply][0] = 0;
                return 0;
            }
        }

        // Probe
        int value = probeEntry(position.key, alpha, beta, storedDepth(depth), threat,
                               nullMoveUseful, nodeHashMove);
        if (value != NO_VALUE) {
            pvTable[ply][0] = 0;
            return value;
        }
    }

    // Null move
    const int reduction =
        nullMoveReduction + (playingStyle == 2 && depth >= STYLE_2_DEEPER_NULL_DEPTH ? ONE_PLY : 0);
    if (nullMoveAllowed(position, ply, beta, nullMoveUseful)) {
        ++nodeCount;
        Position& child = searchPositions[ply + 1];
        copyPosition(child, position);
        child.sideToMove ^= 1;
        xorKey(child.key, whiteToMoveKey);
        xorKey(child.key, blackToMoveKey);
        child.lastMove = 0;
        child.epSquare = 0;
        child.halfmoveClock = 0;  // no repetition is looked for across a null move
        child.material = -child.material;
        int score;
        if (depth < reduction + ONE_PLY) {
            score = -quiescenceSearch(ply + 1, -beta, 1 - beta);
        } else {
            score = alphaBetaSearch(-beta, 1 - beta, depth - reduction - ONE_PLY, ply + 1);
            if (score == SEARCH_ABORTED) return SEARCH_ABORTED;
            score = -score;
        }
        if (score >= beta) {
            storeEntry(position.key, score, beta - 1, beta, storedDepth(depth), 0, threat);
            pvTable[ply][0] = 0;
            return beta;
        }
        // Doing nothing loses to a mate: every move of this node gets extended
        if (score <= -MATE_THRESHOLD && depth >= reduction + ONE_PLY) threat = 1;
    }

    // Principal-variation nodes and internal iterative deepening
    const int pvNode = isPvNode(alpha, beta, ply);
    Move hashMove = nodeHashMove;
    if (pvNode && nodeHashMove == 0 && depth > IID_MIN_DEPTH) {
        copyPosition(searchPositions[ply + 1], position);
        int score = alphaBetaSearch(alpha, beta, depth - IID_REDUCTION, ply + 1);
        if (score == SEARCH_ABORTED) return SEARCH_ABORTED;
        if (score <= alpha) {
            score = alphaBetaSearch(-MATE_SCORE, beta, depth - IID_REDUCTION, ply + 1);
            if (score == SEARCH_ABORTED) return SEARCH_ABORTED;
        }
        hashMove = pvTable[ply + 1][0];
    }

    // Move generation and ordering
    MoveList& list = searchMoveLists[ply];
    generateMoves(position, list);
    scoreMoves(position, list, hashMove);
    int futilityMargin = 0;
    if (pvNode) {
        // Order by the static score after each move: these nodes are few and searched deepest
        const Move firstChoice = hashMove;
        for (int i = 0; i < list.count; ++i) {
            if (list.entries[i].move == firstChoice) continue;
            copyPosition(searchPositions[ply + 1], position);
            if (makeMove(searchPositions[ply + 1], list.entries[i].move))
                list.entries[i].score = -quiescenceSearch(ply + 1, MATE_SCORE, -MATE_SCORE);
        }
    } else {
        futile = depth < futilityDepth && depth >= ONE_PLY && !position.inCheck &&
                 !position.extended && iterationDepth >= FUTILITY_FIRST_ITERATION;
        futilityMargin =
            depth >= FUTILITY_WIDE_DEPTH ? FUTILITY_WIDE_MARGIN : FUTILITY_NARROW_MARGIN;
    }

    // The move loop. Nearly every reply begins with a probe of the table, which mostly misses
    // the caches; so the bucket of each move's position is fetched while the move before it is
    // still being searched. That needs the next move one step early: the list's scores do not
    // change during the loop, so picking it early gives the very order picking it later would.
    // Each move is picked once, the one step early; the loop then finds it in place.
    if (list.count > 0) prefetchBucket(keysAfterMove(position, pickNextMove(list, 0)).key);
    for (int next = 0; next < list.count; ++next) {
        if (best >= beta) break;
        const Move move = list.entries[next].move;
        if (next + 1 < list.count) {
            const Move following = pickNextMove(list, next + 1);
            const KeysAfterMove keys = keysAfterMove(position, following);
            prefetchBucket(keys.key);
            // The reply's evaluation looks up its pawn structure: that entry too
            prefetchPawnEntry(keys.pawnKey);
        }

        if (ply == 0 && rootFilter && rootMoveExcluded(move)) continue;

        ++nodeCount;
        ++nodesSinceCheck;
        Position& child = searchPositions[ply + 1];
        copyPosition(child, position);
        if (!makeMove(child, move)) continue;
        if (ply == 0 && observer != nullptr)
            observer->rootMoveStart(*this, move, ++rootMovesSearched);

        int d = extendedDepth(depth, ply, move, list.count, threat);

        // Futility: even with the margin this side cannot get near alpha
        if (futile && d == entryDepth && futilityMargin - child.material <= alpha) d -= ONE_PLY;

        // The reply
        int score;
        if (d < ONE_PLY) {
            int unusedThreat = 0, unusedUseful = 1;
            Move unusedMove = 0;
            int value =
                probeEntry(child.key, -beta, -alpha, 0, unusedThreat, unusedUseful, unusedMove);
            if (value != NO_VALUE) {
                score = -value;
            } else {
                value = quiescenceSearch(ply + 1, -beta, -alpha);
                storeEntry(child.key, value, -beta, -alpha, 0, 0, 0);
                score = -value;
            }
        } else if (firstMove) {
            score = alphaBetaSearch(-beta, -alpha, d - ONE_PLY, ply + 1);
            if (score == SEARCH_ABORTED) return SEARCH_ABORTED;
            score = -score;
        } else {
            score = alphaBetaSearch(-alpha - 1, -alpha, d - ONE_PLY, ply + 1);
            if (score == SEARCH_ABORTED) return SEARCH_ABORTED;
            score = -score;
            if (alpha < score && score < beta) {
                score = alphaBetaSearch(-beta, -alpha, d - ONE_PLY, ply + 1);
                if (score == SEARCH_ABORTED) return SEARCH_ABORTED;
                score = -score;
            }
        }

        // The root's first move: more time when it falls, and a fail low returns at once so
        // that the root search can widen the window
        if (ply == 0 && firstMove && iterationDepth >= ROOT_WATCH_ITERATION) {
            if (observer != nullptr) observer->firstRootMoveScore(*this, score);
            if (score <= alpha) {
                if (observer != nullptr) observer->rootScore(*this, score, -1);
                return score;
            }
        }

        firstMove = 0;
        if (score > best) best = score;
        if (score > alpha) {
            alpha = score;
            bestMove = move;
            setPvRow(ply, move);
            if (ply == 0 && observer != nullptr) observer->rootScore(*this, score, score >= beta);
            if (score >= beta && !(moveFlags(move) & MOVE_CAPTURE))
                updateKillersAndHistory(position, move, d);
        }
    }

    // End of the node
    int score = best;
    if (firstMove && !position.inCheck && ply != 0) score = 0;  // stalemate
    storeEntry(position.key, score, entryAlpha, beta, storedDepth(entryDepth), bestMove, threat);
    if (bestMove == 0) pvTable[ply][0] = 0;
    return score;
}
