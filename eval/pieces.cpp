#include "eval/pieces.h"

#include "eval/evaluate.h"

namespace {

// Development terms, phases 0 and 1.
constexpr int EARLY_QUEEN_PENALTY = 40;      // queen out while a minor piece is still at home
constexpr int SHUT_IN_ROOK_PLACEMENT = 80;   // style 1, uncastled: each placement of the table
constexpr int BLOCKING_BISHOP_PENALTY = 36;  // style 1, uncastled: bishop before its centre pawn
// A trapped minor piece costs white its value plus this; black gains white only its value minus
// it. The difference is deliberate.
constexpr int TRAPPED_PIECE_EXTRA = 69;

// Piece terms.
constexpr int BISHOP_SQUARE_COLOUR_BONUS = 10;  // white's bishop on dark squares, black's on light
constexpr int BISHOP_PAIR_BONUS = 40;
constexpr int KNIGHT_OUTPOST_FACTOR = 2;  // a knight on an outpost earns its weight this often
constexpr int ROOK_OPEN_FILE_BONUS = 20;
constexpr int ROOKS_DOUBLED_OPEN_BONUS = 10;  // the second rook on the same open file
constexpr int ROOK_HALF_OPEN_FILE_BONUS = 10;
constexpr int ROOKS_DOUBLED_HALF_OPEN_BONUS = 7;
constexpr int SHUT_IN_ROOK_PENALTY = 40;  // by its own king on the back rank, before the endgame

// clang-format off
// Placements of an uncastled king that shut in its own rook, by the king's square as seen by
// white (black uses the same squares mirrored): the rook squares that count with it. Every one of
// them that holds an own rook counts once.
struct ShutInRooks {
    int king;
    int rookCount;
    int rooks[3];
};
const ShutInRooks shutInPlacements[4] = {
//  king  rooks
    {B1, 2, {A1, A2}},
    {C1, 3, {A1, A2, B1}},
    {G1, 2, {H1, H2}},
    {F1, 3, {H1, H2, G1}},
};
// A minor piece caught on the seventh rank by two enemy pawns: {piece, its square, pawn, pawn},
// as seen by white; black's pattern is the mirror image.
const int trapPatterns[4][4] = {
//  piece   on  pawns
    {BISHOP, A7, B6, C7},
    {BISHOP, H7, G6, F7},
    {KNIGHT, A7, B7, C6},
    {KNIGHT, H7, G7, F6},
};
// clang-format on

// One colour's development terms, from its own side. The colour is a template argument so that
// every square below is a constant.
template <int colour>
int colourDevelopment(const Position& position) {
    constexpr int enemy = colour ^ 1;
    constexpr int flip = colour == WHITE ? 0 : 56;  // turns a white square into black's
    int total = 0;

    // Early queen: out (or gone) while a minor piece is still at home
    if (!holds(position, D1 ^ flip, QUEEN, colour) &&
        (holds(position, B1 ^ flip, KNIGHT, colour) || holds(position, G1 ^ flip, KNIGHT, colour) ||
         holds(position, C1 ^ flip, BISHOP, colour) || holds(position, F1 ^ flip, BISHOP, colour)))
        total -= EARLY_QUEEN_PENALTY;

    if (playingStyle == 1 && position.hasCastled[colour] == 0) {
        // King stepped aside instead of castling, shutting in its rook: the king's square picks
        // the placements, the rooks are then looked for
        const int king = position.pieceList[colour][KING].squares[0] ^ flip;
        for (const ShutInRooks& placement : shutInPlacements) {
            if (placement.king != king) continue;
            for (int i = 0; i < placement.rookCount; ++i)
                if (holds(position, placement.rooks[i] ^ flip, ROOK, colour))
                    total -= SHUT_IN_ROOK_PLACEMENT;
        }
        // Bishop in front of an unmoved centre pawn
        if (holds(position, D3 ^ flip, BISHOP, colour) && holds(position, D2 ^ flip, PAWN, colour))
            total -= BLOCKING_BISHOP_PENALTY;
        if (holds(position, E3 ^ flip, BISHOP, colour) && holds(position, E2 ^ flip, PAWN, colour))
            total -= BLOCKING_BISHOP_PENALTY;
    }

    // Trapped minor pieces
    for (const auto& pattern : trapPatterns)
        if (holds(position, pattern[1] ^ flip, pattern[0], colour) &&
            holds(position, pattern[2] ^ flip, PAWN, enemy) &&
            holds(position, pattern[3] ^ flip, PAWN, enemy))
            total -= colour == WHITE ? pieceValue[pattern[0]] + TRAPPED_PIECE_EXTRA
                                     : pieceValue[pattern[0]] - TRAPPED_PIECE_EXTRA;
    return total;
}

// One colour's piece terms, from its own side: pieceTerms adds white's and takes black's.
template <int colour>
int colourPieceTerms(const Position& position, const PawnEntry& entry) {
    const PieceList* lists = position.pieceList[colour];
    const int(*tables)[64] = pieceSquareTable[colour];
    int total = 0;

    // Knights
    for (int i = 0; i < lists[KNIGHT].count; ++i) total += tables[KNIGHT][lists[KNIGHT].squares[i]];

    // Bishops: white likes its bishops on dark squares, black on light ones
    const PieceList& bishops = lists[BISHOP];
    const int favouredColour = colour == WHITE ? 1 : 0;
    for (int i = 0; i < bishops.count; ++i) {
        total += tables[BISHOP][bishops.squares[i]];
        if (squareColour(bishops.squares[i]) == favouredColour) total += BISHOP_SQUARE_COLOUR_BONUS;
    }
    if (bishops.count >= 2) total += BISHOP_PAIR_BONUS;  // paid once however many bishops

    // Outposts: only the marked squares are looked at
    for (int outposts = colour == WHITE ? entry.whiteOutposts : entry.blackOutposts; outposts != 0;
         outposts &= outposts - 1) {
        const int i = __builtin_ctz(unsigned(outposts));
        const int q = outpostSquares[colour][i];
        if (holds(position, q, KNIGHT, colour))
            total += outpostWeight[i] * KNIGHT_OUTPOST_FACTOR;
        else if (holds(position, q, BISHOP, colour))
            total += outpostWeight[i];
    }

    // Rooks
    const PieceList& rooks = lists[ROOK];
    const int halfOpen = colour == WHITE ? entry.whiteHalfOpen : entry.blackHalfOpen;
    const int king = lists[KING].squares[0];
    const int k = fileOf(king);
    // Shut in by its own king on the back rank, castled or not: possible only before the endgame
    // with the king on its first rank. The king on the f- to h-file shuts in the rooks on files
    // beyond it, on the a- to c-file those on files before it.
    int shutInFiles = 0;
    if (gamePhase < ENDGAME_PHASE && rankOf(king) == (colour == WHITE ? 0 : 7)) {
        if (k > 4)
            shutInFiles = 0xFF & ~((2 << k) - 1);
        else if (k < 3)
            shutInFiles = (1 << k) - 1;
    }
    // The pair on one file is credited once, on the first rook's turn
    const int pairOnFile = rooks.count > 1 && fileOf(rooks.squares[0]) == fileOf(rooks.squares[1]);
    for (int i = 0; i < rooks.count; ++i) {
        const int s = rooks.squares[i];
        const int f = fileOf(s);
        total += tables[ROOK][s];
        const int doubled = i == 0 && pairOnFile;
        if (entry.openFiles & 1 << f) {
            total += ROOK_OPEN_FILE_BONUS + (doubled ? ROOKS_DOUBLED_OPEN_BONUS : 0);
        } else if (halfOpen & 1 << f) {
            total += ROOK_HALF_OPEN_FILE_BONUS + (doubled ? ROOKS_DOUBLED_HALF_OPEN_BONUS : 0);
        }
        if ((shutInFiles & 1 << f) && relativeRank(rankOf(s), colour) <= 1)
            total -= SHUT_IN_ROOK_PENALTY;
    }

    // Queens
    for (int i = 0; i < lists[QUEEN].count; ++i) total += tables[QUEEN][lists[QUEEN].squares[i]];
    return total;
}

}  // namespace

int developmentTerms(const Position& position) {
    return colourDevelopment<WHITE>(position) - colourDevelopment<BLACK>(position);
}

int pieceTerms(const Position& position, const PawnEntry& entry) {
    return colourPieceTerms<WHITE>(position, entry) - colourPieceTerms<BLACK>(position, entry);
}
