#include "eval/pawns.h"

#include <algorithm>
#include <cstring>

#include "board/geometry.h"
#include "board/hashKeys.h"
#include "eval/evaluate.h"

// What the hash sizing gives for the default 8 megabytes
constinit thread_local uint32_t pawnCacheEntries = 131072;
constinit thread_local PawnEntry* pawnCache = nullptr;

namespace {

// Weights of the pawn structure, for one pawn unless said otherwise.
constexpr int SIDE_BY_SIDE_BONUS = 2;  // an own pawn beside it, looked for on the right only
constexpr int DOUBLED_PENALTY = 3;     // each pair of own pawns on one file
constexpr int BACKWARD_PENALTY = 8;    // no own pawn beside or behind it on a next file
constexpr int CONTESTED_PENALTY = 4;   // backward, and an enemy pawn blocks or guards its advance
constexpr int ISOLATED_PENALTY = 10;   // no own pawn on a next file at all
// Passed pawns: each rank beyond the second is worth this much per game phase; protected by an
// own pawn, as much again for each phase still ahead before the endgame.
constexpr int PASSED_STEP = 11;
// Two passed pawns on next files on the sixth or seventh rank, from this phase on: the bonus per
// phase beyond the one before it.
constexpr int CONNECTED_PASSED_PHASE = 2;
constexpr int CONNECTED_PASSED_BONUS = 200;
constexpr int UNMOVED_WING_PENALTY = 20;  // endgame: three pawns of a wing still at home
// Holes in the king's pawn shield, by file from the a- or f-file: wing weakness, not score. An
// own pawn one square further up still covers half of it.
constexpr int SHIELD_HOLE_WEIGHT[3] = {10, 20, 10};

// The passed-pawn terms that depend on the pieces.
constexpr int ROOK_BEHIND_PASSED_PENALTY = 30;   // the enemy's first rook behind the pawn
constexpr int QUEEN_BEHIND_PASSED_PENALTY = 15;  // the enemy's first queen behind the pawn
// The enemy king more than this many files away: the passed step per rank and phase, divided.
constexpr int FAR_KING_FILES = 3;
constexpr int FAR_KING_DIVISOR = 2;
// A lone enemy king catches the pawn only when the ranks the pawn still has to go are at least
// its distance to the promotion square plus this margin; otherwise the passed step, multiplied.
constexpr int KING_CATCH_MARGIN = 2;
constexpr int UNSTOPPABLE_FACTOR = 2;

thread_local PawnEntry scratchEntry;  // used while no cache is allocated

int holds(const Position& position, int file, int rank, int piece, int colour) {
    if (file < 0 || file > 7 || rank < 0 || rank > 7) return 0;
    return holds(position, makeSquare(file, rank), piece, colour);
}

// One colour's pawns file by file, seen from a given colour's side, gathered in one pass over
// its list so that the rules below ask per file instead of comparing every pair of pawns. Index
// f + 1 holds file f: the files beside the a- and h-files are empty, so no rule needs an edge
// test.
struct PawnFiles {
    int files = 0;                                       // bit f: a pawn on file f
    int count[8] = {};                                   // pawns per file
    int8_t lowest[10] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8};  // lowest relative rank; 8 for none
    int8_t highest[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // highest; -1 for none
};

PawnFiles pawnFiles(const PieceList& pawns, int view) {
    PawnFiles result;
    for (int i = 0; i < pawns.count; ++i) {
        const int f = fileOf(pawns.squares[i]);
        const int8_t rr = int8_t(relativeRank(rankOf(pawns.squares[i]), view));
        result.files |= 1 << f;
        ++result.count[f];
        if (rr < result.lowest[f + 1]) result.lowest[f + 1] = rr;
        if (rr > result.highest[f + 1]) result.highest[f + 1] = rr;
    }
    return result;
}

// Scores one colour's pawns with the sign of that colour and fills its fields of the entry. The
// rules are written once, in ranks seen from the colour's own side, so that black is exactly the
// mirror image of white.
int scoreColourPawns(const Position& position, PawnEntry& entry, int colour) {
    const int enemy = colour ^ 1;
    const int ahead = colour == WHITE ? 1 : -1;  // rank step of an advance
    const PieceList& own = position.pieceList[colour][PAWN];
    const PieceList& theirs = position.pieceList[enemy][PAWN];
    uint8_t& ownHalfOpen = colour == WHITE ? entry.whiteHalfOpen : entry.blackHalfOpen;
    uint8_t& enemyHalfOpen = colour == WHITE ? entry.blackHalfOpen : entry.whiteHalfOpen;
    uint8_t& passedFiles = colour == WHITE ? entry.whitePassed : entry.blackPassed;
    const int kingWing = colour == WHITE ? WHITE_KING_WING : BLACK_KING_WING;
    const int queenWing = colour == WHITE ? WHITE_QUEEN_WING : BLACK_QUEEN_WING;
    const PawnFiles ownFiles = pawnFiles(own, colour);
    const PawnFiles enemyFiles = pawnFiles(theirs, colour);
    int score = 0;
    int farPassedFiles = 0;  // files of earlier passed pawns on the sixth or seventh rank

    // Doubled: each pair of own pawns on one file
    for (int f = 0; f < 8; ++f) {
        const int pairs = ownFiles.count[f] * (ownFiles.count[f] - 1) / 2;
        score -= pairs * DOUBLED_PENALTY;
        entry.wingWeakness[f >= 4 ? kingWing : queenWing] += uint8_t(pairs);
    }

    for (int i = 0; i < own.count; ++i) {
        const int s = own.squares[i];
        const int f = fileOf(s);
        const int r = rankOf(s);
        const int rr = relativeRank(r, colour);
        int marks = 0;

        // Piece-square value and files
        score += pieceSquareTable[colour][PAWN][s];
        entry.openFiles &= uint8_t(~(1 << f));
        ownHalfOpen &= uint8_t(~(1 << f));

        // Side by side: only the right-hand neighbour, so each pair counts once
        if (holds(position, f + 1, r, PAWN, colour)) score += SIDE_BY_SIDE_BONUS;

        // Backward: no own pawn beside or behind it on a next file; isolated: none there at all
        const int backward = std::min(ownFiles.lowest[f], ownFiles.lowest[f + 2]) > rr;
        const int isolated = !(ownFiles.files & ((1 << f) >> 1 | (1 << f) << 1));
        if (backward) {
            score -= BACKWARD_PENALTY;
            ++marks;
            // Its advance is contested: an enemy pawn in front, or one that attacks the square
            // in front
            if (holds(position, f, r + ahead, PAWN, enemy) ||
                (rr < 6 && (holds(position, f - 1, r + 2 * ahead, PAWN, enemy) ||
                            holds(position, f + 1, r + 2 * ahead, PAWN, enemy)))) {
                score -= CONTESTED_PENALTY;
                ++marks;
            }
        } else {
            // A file stays half-open for the enemy rooks only while every pawn on it is backward
            enemyHalfOpen &= uint8_t(~(1 << f));
        }
        if (isolated) {
            score -= ISOLATED_PENALTY;
            ++marks;
        }

        // Passed: no enemy pawn ahead on this or an adjacent file
        const int passed = std::max({enemyFiles.highest[f], enemyFiles.highest[f + 1],
                                     enemyFiles.highest[f + 2]}) <= rr;
        if (passed) {
            score += (rr - 1) * gamePhase * PASSED_STEP;
            passedFiles |= uint8_t(1 << f);
            if (gamePhase < ENDGAME_PHASE && (holds(position, f + 1, r - ahead, PAWN, colour) ||
                                              holds(position, f - 1, r - ahead, PAWN, colour)))
                score += (ENDGAME_PHASE - gamePhase) * (rr - 1) * PASSED_STEP;
            // Deliberately order-dependent: only the later pawn of an adjacent pair is paid
            if (gamePhase >= CONNECTED_PASSED_PHASE && rr >= 5) {
                if (farPassedFiles & ((1 << f) >> 1 | (1 << f) << 1))
                    score += (gamePhase - (CONNECTED_PASSED_PHASE - 1)) * CONNECTED_PASSED_BONUS;
                farPassedFiles |= 1 << f;
            }
        }

        entry.wingWeakness[f >= 4 ? kingWing : queenWing] += uint8_t(marks);
    }

    // Outposts: squares no enemy pawn can ever attack, supported by an own pawn
    uint8_t& outposts = colour == WHITE ? entry.whiteOutposts : entry.blackOutposts;
    for (int i = 0; i < 8; ++i) {
        const int q = outpostSquares[colour][i];
        const int fq = fileOf(q);
        const int rq = rankOf(q);
        if (position.squares[q].piece == PAWN) continue;
        if (!holds(position, fq - 1, rq - ahead, PAWN, colour) &&
            !holds(position, fq + 1, rq - ahead, PAWN, colour))
            continue;
        // An enemy pawn on a next file that has not yet passed the square may one day attack it
        const int attackable =
            std::max(enemyFiles.highest[fq], enemyFiles.highest[fq + 2]) > relativeRank(rq, colour);
        if (!attackable) outposts |= uint8_t(1 << i);
    }

    const int homeRank = colour == WHITE ? 1 : 6;  // rank 2 for white, 7 for black
    if (gamePhase == ENDGAME_PHASE) {
        // Three pawns of a wing still at home
        if (holds(position, 5, homeRank, PAWN, colour) &&
            holds(position, 6, homeRank, PAWN, colour) &&
            holds(position, 7, homeRank, PAWN, colour))
            score -= UNMOVED_WING_PENALTY;
        if (holds(position, 0, homeRank, PAWN, colour) &&
            holds(position, 1, homeRank, PAWN, colour) &&
            holds(position, 2, homeRank, PAWN, colour))
            score -= UNMOVED_WING_PENALTY;
    } else {
        // Holes in the king's pawn shield: weakness only, not score. They belong to this king
        // position, and the entry keeps them for every later position with the same pawns.
        const int kingFile = fileOf(position.pieceList[colour][KING].squares[0]);
        int firstFile = -1;
        int wing = kingWing;
        if (kingFile >= 5) {
            firstFile = 5;
        } else if (kingFile <= 3) {
            firstFile = 0;
            wing = queenWing;
        }
        if (firstFile >= 0) {
            for (int k = 0; k < 3; ++k) {
                const int file = firstFile + k;
                if (holds(position, file, homeRank, PAWN, colour)) continue;
                entry.wingWeakness[wing] += uint8_t(SHIELD_HOLE_WEIGHT[k]);
                if (!holds(position, file, homeRank + ahead, PAWN, colour))
                    entry.wingWeakness[wing] += uint8_t(SHIELD_HOLE_WEIGHT[k] / 2);
            }
        }
    }
    return colour == WHITE ? score : -score;
}

}  // namespace

int evaluatePawns(const Position& position, PawnEntry& entry) {
    entry.whiteOutposts = 0;
    entry.blackOutposts = 0;
    std::memset(entry.wingWeakness, 0, sizeof entry.wingWeakness);
    entry.openFiles = 0xFF;
    entry.whiteHalfOpen = 0xFF;
    entry.blackHalfOpen = 0xFF;
    entry.whitePassed = 0;
    entry.blackPassed = 0;
    int score = scoreColourPawns(position, entry, WHITE) + scoreColourPawns(position, entry, BLACK);
    entry.pawnScore = int16_t(score);
    return score;
}

const PawnEntry& lookupPawnEntry(const Position& position) {
    HashKey key = pawnKey(position);
    PawnEntry* entry = &scratchEntry;
    if (pawnCache != nullptr) {
        entry = pawnCacheSlot(key);
        if (entry->checkKey == key.low) return *entry;
    }
    entry->checkKey = key.low;
    evaluatePawns(position, *entry);
    return *entry;
}

void clearPawnCache() {
    if (pawnCache != nullptr)
        std::memset(pawnCache, 0, size_t(pawnCacheEntries) * sizeof(PawnEntry));
}

int passedPawnTerms(const Position& position, const PawnEntry& entry) {
    int total = 0;
    const int wk = position.pieceList[WHITE][KING].squares[0];
    const int bk = position.pieceList[BLACK][KING].squares[0];
    for (int colour = BLACK; colour <= WHITE; ++colour) {
        const int enemy = colour ^ 1;
        const int sign = colour == WHITE ? 1 : -1;
        const int files = colour == WHITE ? entry.whitePassed : entry.blackPassed;
        if (files == 0) continue;
        const int enemyKing = colour == WHITE ? bk : wk;
        const PieceList& rooks = position.pieceList[enemy][ROOK];
        const PieceList& queens = position.pieceList[enemy][QUEEN];
        for (int f = 0; f < 8; ++f) {
            if (!(files & 1 << f)) continue;
            // The most advanced pawn of the file, scanning from the far side
            int s = -1;
            for (int rr = 6; rr >= 1 && s < 0; --rr) {
                int square = (colour == WHITE ? rr : 7 - rr) * 8 + f;
                if (position.squares[square].piece == PAWN) s = square;
            }
            // Only a stale entry of another structure could point at a file without such a pawn
            if (s < 0 || position.squares[s].colour != colour) continue;
            const int rr = relativeRank(rankOf(s), colour);
            // An enemy rook or queen behind the pawn holds it back
            if (rooks.count > 0 && fileOf(rooks.squares[0]) == f &&
                relativeRank(rankOf(rooks.squares[0]), colour) < rr)
                total -= sign * ROOK_BEHIND_PASSED_PENALTY;
            if (queens.count > 0 && fileOf(queens.squares[0]) == f &&
                relativeRank(rankOf(queens.squares[0]), colour) < rr)
                total -= sign * QUEEN_BEHIND_PASSED_PENALTY;
            // The enemy king is far away
            const int kingFile = fileOf(enemyKing);
            if (kingFile > f + FAR_KING_FILES || kingFile < f - FAR_KING_FILES)
                total += sign * ((rr - 1) * PASSED_STEP * gamePhase / FAR_KING_DIVISOR);
            // The lone enemy king cannot catch it (the side to move is not looked at)
            if (position.pieceCount[enemy] == 1) {
                const int promotion = (colour == WHITE ? A8 : A1) + f;
                if (7 - rr < kingDistance[enemyKing][promotion] + KING_CATCH_MARGIN)
                    total += sign * UNSTOPPABLE_FACTOR * (rr - 1) * PASSED_STEP * gamePhase;
            }
        }
    }
    return total;
}
