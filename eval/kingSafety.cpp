#include "eval/kingSafety.h"

#include "board/geometry.h"
#include "eval/evaluate.h"

namespace {

constexpr int UNCASTLED_PENALTY = 10;
constexpr int RIGHTS_LOST_PENALTY = 20;  // uncastled in the opening with no right left
// A wing weakness above these bounds is danger level 1 or 2. Only level 2 counts, and only while
// the enemy's first queen stands fewer than QUEEN_NEAR_DISTANCE king steps from the king: then
// every line an enemy piece has on a square of the king's zone costs ATTACK_LINE_PENALTY.
constexpr int DANGER_WEAKNESS = 12;
constexpr int HIGH_DANGER_WEAKNESS = 25;
constexpr int HIGH_DANGER = 2;
constexpr int QUEEN_NEAR_DISTANCE = 3;
constexpr int ATTACK_LINE_PENALTY = 30;

int dangerLevel(int weakness) {
    return weakness > HIGH_DANGER_WEAKNESS ? HIGH_DANGER : weakness > DANGER_WEAKNESS ? 1 : 0;
}

// Walks from square along (df, dr) past empty squares and the other colour's pieces; returns 1
// when the first piece of colour is one that bears on square along this line.
int lineCounts(int square, const Position& position, int colour, int df, int dr, int diagonal) {
    int file = fileOf(square) + df;
    int rank = rankOf(square) + dr;
    for (int distance = 1; file >= 0 && file <= 7 && rank >= 0 && rank <= 7;
         ++distance, file += df, rank += dr) {
        const SquareContent& content = position.squares[makeSquare(file, rank)];
        if (content.piece == EMPTY || content.colour != colour) continue;
        const int piece = content.piece;
        if (piece == QUEEN || piece == (diagonal ? BISHOP : ROOK)) return 1;
        if (distance == 1 && piece == KING) return 1;
        // A pawn bears on the square only when it captures towards it
        if (diagonal && distance == 1 && piece == PAWN) return colour == BLACK ? dr > 0 : dr < 0;
        return 0;
    }
    return 0;
}

// The king's square and its neighbours, the square itself left out on rank 1 for both colours.
// Deliberately so: a white king at home is not tested on its own square, a black one is.
int kingZone(int king, int zone[9]) {
    int count = 0;
    for (int dr = -1; dr <= 1; ++dr)
        for (int df = -1; df <= 1; ++df) {
            const int file = fileOf(king) + df;
            const int rank = rankOf(king) + dr;
            if (file < 0 || file > 7 || rank < 0 || rank > 7) continue;
            if (df == 0 && dr == 0 && rank == 0) continue;
            zone[count++] = makeSquare(file, rank);
        }
    return count;
}

}  // namespace

int countDiagonalLines(int square, const Position& position, int colour) {
    return lineCounts(square, position, colour, 1, 1, 1) +
           lineCounts(square, position, colour, -1, 1, 1) +
           lineCounts(square, position, colour, -1, -1, 1) +
           lineCounts(square, position, colour, 1, -1, 1);
}

int countStraightLines(int square, const Position& position, int colour) {
    return lineCounts(square, position, colour, 1, 0, 0) +
           lineCounts(square, position, colour, -1, 0, 0) +
           lineCounts(square, position, colour, 0, -1, 0) +
           lineCounts(square, position, colour, 0, 1, 0);
}

int countAttackLines(int square, const Position& position, int colour) {
    return countDiagonalLines(square, position, colour) +
           countStraightLines(square, position, colour);
}

namespace {

// One colour's castling, wing and attack-line terms, from its own side. The colour is a template
// argument so that the wings and rights below are constants.
template <int colour>
int colourKingSafety(const Position& position, const PawnEntry& entry, int king) {
    constexpr int enemy = colour ^ 1;
    constexpr int rights =
        colour == WHITE ? WHITE_KING_SIDE | WHITE_QUEEN_SIDE : BLACK_KING_SIDE | BLACK_QUEEN_SIDE;
    constexpr int kingWing = colour == WHITE ? WHITE_KING_WING : BLACK_KING_WING;
    constexpr int queenWing = colour == WHITE ? WHITE_QUEEN_WING : BLACK_QUEEN_WING;
    const int castled = position.hasCastled[colour];
    int total = 0;
    // Castling
    if (!castled) {
        total -= UNCASTLED_PENALTY;
        if (gamePhase == OPENING_PHASE && !(position.castleRights & rights))
            total -= RIGHTS_LOST_PENALTY;
    }
    // Wings: a castled king pays for its own wing, an uncastled one for both, and the wing looked
    // at last sets the danger level
    const int kingFile = fileOf(king);
    int level = 0;
    if (kingFile >= 4 || !castled) {
        total -= entry.wingWeakness[kingWing];
        level = dangerLevel(entry.wingWeakness[kingWing]);
    }
    if (kingFile <= 3 || !castled) {
        total -= entry.wingWeakness[queenWing];
        level = dangerLevel(entry.wingWeakness[queenWing]);
    }
    // Lines on the weakened king when the enemy queen is close
    const PieceList& queens = position.pieceList[enemy][QUEEN];
    if (level == HIGH_DANGER && queens.count > 0 &&
        kingDistance[king][queens.squares[0]] < QUEEN_NEAR_DISTANCE) {
        int zone[9];
        const int zoneSize = kingZone(king, zone);
        for (int i = 0; i < zoneSize; ++i)
            total -= ATTACK_LINE_PENALTY * countAttackLines(zone[i], position, enemy);
    }
    return total;
}

}  // namespace

int kingSafety(const Position& position, const PawnEntry& entry) {
    const int whiteKing = position.pieceList[WHITE][KING].squares[0];
    const int blackKing = position.pieceList[BLACK][KING].squares[0];
    // Piece-square values of the kings, in every phase
    int total = pieceSquareTable[WHITE][KING][whiteKing] - pieceSquareTable[BLACK][KING][blackKing];
    if (gamePhase == ENDGAME_PHASE) return total;
    return total + colourKingSafety<WHITE>(position, entry, whiteKing) -
           colourKingSafety<BLACK>(position, entry, blackKing);
}
