#include "eval/endgame.h"

#include <array>
#include <cstdlib>

#include "eval/pieces.h"

namespace {

// A mate to drive towards: the base score counts this many times, then the lone king's square in
// the rule's table and the distances between the pieces and the kings, each distance weighted.
constexpr int MATING_BASE_FACTOR = 4;
constexpr int HEAVY_PIECE_DISTANCE_WEIGHT = 30;   // queen or rook against a lone king
constexpr int HEAVY_KINGS_DISTANCE_FACTOR = 2;    // the kings' distance counts this often
constexpr int MINOR_PIECES_DISTANCE_WEIGHT = 20;  // two minor pieces against a lone king
constexpr int MINOR_KINGS_DISTANCE_FACTOR = 3;
constexpr int QUADRANT_BONUS = 300;  // bishop and knight: the lone king in a bishop's corner block
// A side with at most a minor piece and no pawns against pawns cannot win: marked down by this.
constexpr int LONE_MINOR_PENALTY = 650;

using SquareTable = std::array<int, 64>;
constexpr SquareTable fromDrawing(const SquareTable& drawn) {  // drawing: rank 8 first
    SquareTable bySquare{};
    for (int square = 0; square < 64; ++square) bySquare[square] = drawn[square ^ 56];
    return bySquare;
}

// clang-format off
// Queen or rook against a lone king: drive it to the edge.
constexpr SquareTable edgeTable = fromDrawing({
//    a    b    c    d    e    f    g    h
    800, 800, 800, 800, 800, 800, 800, 800,  // 8
    800, 350, 350, 350, 350, 350, 350, 800,  // 7
    800, 350, 100, 100, 100, 100, 350, 800,  // 6
    800, 350, 100,   0,   0, 100, 350, 800,  // 5
    800, 350, 100,   0,   0, 100, 350, 800,  // 4
    800, 350, 100, 100, 100, 100, 350, 800,  // 3
    800, 350, 350, 350, 350, 350, 350, 800,  // 2
    800, 800, 800, 800, 800, 800, 800, 800,  // 1
});
// Two bishops against a lone king: drive it to a corner.
constexpr SquareTable cornerTable = fromDrawing({
//    a    b    c    d    e    f    g    h
    500, 200, 100,   5,   5, 100, 200, 500,  // 8
    200,  50,   0,   0,   0,   0,  50, 200,  // 7
    100,   0,   0,   0,   0,   0,   0, 100,  // 6
      5,   0,   0,   0,   0,   0,   0,   5,  // 5
      5,   0,   0,   0,   0,   0,   0,   5,  // 4
    100,   0,   0,   0,   0,   0,   0, 100,  // 3
    200,  50,   0,   0,   0,   0,  50, 200,  // 2
    500, 200, 100,   5,   5, 100, 200, 500,  // 1
});
// Bishop and knight against a lone king: high on a1 and h8 whatever the bishop's colour.
constexpr SquareTable darkCornerTable = fromDrawing({
//    a    b    c    d    e    f    g    h
     30,  40,  50,  60,  70,  80,  90, 100,  // 8
     40,  20,  32,  45,  57,  70,  80,  90,  // 7
     50,  32,  10,  23,  37,  50,  70,  80,  // 6
     60,  45,  23,   0,  10,  37,  57,  70,  // 5
     70,  57,  37,  10,   0,  23,  45,  60,  // 4
     80,  70,  50,  37,  23,  10,  32,  50,  // 3
     90,  80,  70,  57,  45,  32,  20,  40,  // 2
    100,  90,  80,  70,  60,  50,  40,  30,  // 1
});
// clang-format on
static_assert(darkCornerTable[A1] == 100 && darkCornerTable[A8] == 30);
static_assert(edgeTable[D4] == 0 && cornerTable[H8] == 500);

// +1 when square k lies in one of the two 4 x 4 corner blocks of the bishop's square colour
// (a1 and h8 for a dark square, a8 and h1 for a light one), else -1.
int quadrantSign(int k, int bishop) {
    const int low = rankOf(k) <= 3;
    const int left = fileOf(k) <= 3;
    const int darkCorners = low == left;  // a1 or h8 block
    return darkCorners == (squareColour(bishop) == 1) ? 1 : -1;
}

}  // namespace

int roughDistance(int a, int b) {
    const int files = std::abs(fileOf(a) - fileOf(b));
    const int squares = std::abs(a - b) / 8;
    return files > squares ? files : squares;
}

int evaluateEndgame(const Position& position, int base, int& value) {
    const int w = position.pieceCount[WHITE];
    const int b = position.pieceCount[BLACK];
    const int wk = position.pieceList[WHITE][KING].squares[0];
    const int bk = position.pieceList[BLACK][KING].squares[0];
    const PieceList(&white)[7] = position.pieceList[WHITE];
    const PieceList(&black)[7] = position.pieceList[BLACK];
    const int noPawns = white[PAWN].count == 0 && black[PAWN].count == 0;
    const int queens = white[QUEEN].count + black[QUEEN].count;
    const int rooks = white[ROOK].count + black[ROOK].count;
    const int bishops = white[BISHOP].count + black[BISHOP].count;
    const int knights = white[KNIGHT].count + black[KNIGHT].count;

    // Queen, then rook, against a lone king
    if (w + b < 4 && noPawns && (queens > 0 || rooks > 0)) {
        const int piece = queens > 0 ? QUEEN : ROOK;
        if (white[piece].count > 0)
            value =
                MATING_BASE_FACTOR * base + edgeTable[bk] -
                HEAVY_PIECE_DISTANCE_WEIGHT * (roughDistance(bk, white[piece].squares[0]) +
                                               HEAVY_KINGS_DISTANCE_FACTOR * roughDistance(wk, bk));
        else
            value =
                MATING_BASE_FACTOR * base - edgeTable[wk] +
                HEAVY_PIECE_DISTANCE_WEIGHT * (roughDistance(wk, black[piece].squares[0]) +
                                               HEAVY_KINGS_DISTANCE_FACTOR * roughDistance(wk, bk));
        return 1;
    }

    const int oneStrong = (w == 3 && b == 1) || (w == 1 && b == 3);
    // Two bishops against a lone king. The last small term is deliberately not a mirror image:
    // white's own king to its bishop, but the lone white king to black's bishop.
    if (oneStrong && noPawns && queens == 0 && rooks == 0 && knights == 0 && bishops > 0) {
        if (w == 3)
            value = MATING_BASE_FACTOR * base + cornerTable[bk] -
                    MINOR_PIECES_DISTANCE_WEIGHT *
                        (MINOR_KINGS_DISTANCE_FACTOR * roughDistance(wk, bk) +
                         roughDistance(bk, white[BISHOP].squares[0]) +
                         roughDistance(bk, white[BISHOP].squares[1])) -
                    roughDistance(wk, white[BISHOP].squares[0]);
        else
            value = MATING_BASE_FACTOR * base - cornerTable[wk] +
                    MINOR_PIECES_DISTANCE_WEIGHT *
                        (MINOR_KINGS_DISTANCE_FACTOR * roughDistance(wk, bk) +
                         roughDistance(wk, black[BISHOP].squares[0]) +
                         roughDistance(wk, black[BISHOP].squares[1])) +
                    roughDistance(wk, black[BISHOP].squares[0]);
        return 1;
    }

    // Bishop and knight against a lone king, towards a corner of the bishop's colour
    if (oneStrong && noPawns && queens == 0 && rooks == 0 && bishops > 0 && knights > 0) {
        if (w == 3) {
            const int bishop = white[BISHOP].squares[0];
            value = MATING_BASE_FACTOR * base + darkCornerTable[bk] -
                    MINOR_PIECES_DISTANCE_WEIGHT *
                        (MINOR_KINGS_DISTANCE_FACTOR * roughDistance(wk, bk) +
                         roughDistance(bk, bishop) + roughDistance(bk, white[KNIGHT].squares[0])) -
                    roughDistance(wk, bishop) + QUADRANT_BONUS * quadrantSign(bk, bishop);
        } else {
            const int bishop = black[BISHOP].squares[0];
            value = MATING_BASE_FACTOR * base - darkCornerTable[wk] +
                    MINOR_PIECES_DISTANCE_WEIGHT *
                        (MINOR_KINGS_DISTANCE_FACTOR * roughDistance(wk, bk) +
                         roughDistance(wk, bishop) + roughDistance(wk, black[KNIGHT].squares[0])) +
                    roughDistance(wk, bishop) - QUADRANT_BONUS * quadrantSign(wk, bishop);
        }
        return 1;
    }

    // Minor pieces only, too few to win
    if (noPawns && queens == 0 && rooks == 0 && ((w < 4 && b < 3) || (w < 3 && b < 4))) {
        value = 0;
        return 1;
    }

    // A lone minor piece (or nothing) against pawns cannot win
    const int whiteHeavy = white[QUEEN].count + white[ROOK].count;
    const int blackHeavy = black[QUEEN].count + black[ROOK].count;
    if (w < 3 && b < 3 && whiteHeavy == 0 && blackHeavy == 0) {
        if (white[PAWN].count == 0 && black[PAWN].count > 0) {
            value = base - LONE_MINOR_PENALTY;
            return 1;
        }
        if (black[PAWN].count == 0 && white[PAWN].count > 0) {
            value = base + LONE_MINOR_PENALTY;
            return 1;
        }
    }
    return 0;
}
