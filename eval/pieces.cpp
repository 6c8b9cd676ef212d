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

int holds(const Position& position, int square, int piece, int colour) {
    return position.squares[square].piece == piece && position.squares[square].colour == colour;
}

// clang-format off
// Placements of an uncastled king that shut in its own rook: {rook, king} for white; black uses
// the same squares mirrored.
const int shutInPlacements[10][2] = {
//  rook king
    {A1, B1},
    {A2, B1},
    {A1, C1},
    {A2, C1},
    {B1, C1},
    {H1, G1},
    {H2, G1},
    {H1, F1},
    {H2, F1},
    {G1, F1},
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

}  // namespace

int developmentTerms(const Position& position) {
    int total = 0;
    for (int colour = BLACK; colour <= WHITE; ++colour) {
        const int sign = colour == WHITE ? 1 : -1;
        const int flip = colour == WHITE ? 0 : 56;  // turns a white square into black's

        // Early queen: out (or gone) while a minor piece is still at home
        if (!holds(position, D1 ^ flip, QUEEN, colour) &&
            (holds(position, B1 ^ flip, KNIGHT, colour) ||
             holds(position, G1 ^ flip, KNIGHT, colour) ||
             holds(position, C1 ^ flip, BISHOP, colour) ||
             holds(position, F1 ^ flip, BISHOP, colour)))
            total -= sign * EARLY_QUEEN_PENALTY;

        if (playingStyle == 1 && position.hasCastled[colour] == 0) {
            // King stepped aside instead of castling, shutting in its rook
            for (const auto& placement : shutInPlacements)
                if (holds(position, placement[0] ^ flip, ROOK, colour) &&
                    holds(position, placement[1] ^ flip, KING, colour))
                    total -= sign * SHUT_IN_ROOK_PLACEMENT;
            // Bishop in front of an unmoved centre pawn
            if (holds(position, D3 ^ flip, BISHOP, colour) &&
                holds(position, D2 ^ flip, PAWN, colour))
                total -= sign * BLOCKING_BISHOP_PENALTY;
            if (holds(position, E3 ^ flip, BISHOP, colour) &&
                holds(position, E2 ^ flip, PAWN, colour))
                total -= sign * BLOCKING_BISHOP_PENALTY;
        }

        // Trapped minor pieces
        for (const auto& pattern : trapPatterns)
            if (holds(position, pattern[1] ^ flip, pattern[0], colour) &&
                holds(position, pattern[2] ^ flip, PAWN, colour ^ 1) &&
                holds(position, pattern[3] ^ flip, PAWN, colour ^ 1))
                total -= colour == WHITE ? pieceValue[pattern[0]] + TRAPPED_PIECE_EXTRA
                                         : -(pieceValue[pattern[0]] - TRAPPED_PIECE_EXTRA);
    }
    return total;
}

int pieceTerms(const Position& position, const PawnEntry& entry) {
    int total = 0;
    for (int colour = BLACK; colour <= WHITE; ++colour) {
        const int sign = colour == WHITE ? 1 : -1;
        const int* table;

        // Knights
        const PieceList& knights = position.pieceList[colour][KNIGHT];
        table = pieceSquareTable[colour][KNIGHT];
        for (int i = 0; i < knights.count; ++i) total += sign * table[knights.squares[i]];

        // Bishops: white likes its bishops on dark squares, black on light ones
        const PieceList& bishops = position.pieceList[colour][BISHOP];
        table = pieceSquareTable[colour][BISHOP];
        const int favouredColour = colour == WHITE ? 1 : 0;
        for (int i = 0; i < bishops.count; ++i) {
            total += sign * table[bishops.squares[i]];
            if (squareColour(bishops.squares[i]) == favouredColour)
                total += sign * BISHOP_SQUARE_COLOUR_BONUS;
            if (i == 1) total += sign * BISHOP_PAIR_BONUS;  // paid once however many bishops
        }

        // Outposts
        const int outposts = colour == WHITE ? entry.whiteOutposts : entry.blackOutposts;
        for (int i = 0; i < 8; ++i) {
            if (!(outposts & 1 << i)) continue;
            const int q = outpostSquares[colour][i];
            if (holds(position, q, KNIGHT, colour))
                total += sign * outpostWeight[i] * KNIGHT_OUTPOST_FACTOR;
            else if (holds(position, q, BISHOP, colour))
                total += sign * outpostWeight[i];
        }

        // Rooks
        const PieceList& rooks = position.pieceList[colour][ROOK];
        table = pieceSquareTable[colour][ROOK];
        const int halfOpen = colour == WHITE ? entry.whiteHalfOpen : entry.blackHalfOpen;
        const int king = position.pieceList[colour][KING].squares[0];
        const int homeRank = colour == WHITE ? 0 : 7;
        for (int i = 0; i < rooks.count; ++i) {
            const int s = rooks.squares[i];
            const int f = fileOf(s);
            total += sign * table[s];
            // The pair on one file is credited once, on the first rook's turn
            const int doubled = i == 0 && rooks.count > 1 && fileOf(rooks.squares[1]) == f;
            if (entry.openFiles & 1 << f) {
                total += sign * (ROOK_OPEN_FILE_BONUS + (doubled ? ROOKS_DOUBLED_OPEN_BONUS : 0));
            } else if (halfOpen & 1 << f) {
                total += sign * (ROOK_HALF_OPEN_FILE_BONUS +
                                 (doubled ? ROOKS_DOUBLED_HALF_OPEN_BONUS : 0));
            }
            // Shut in by its own king on the back rank, castled or not
            const int k = fileOf(king);
            const int relative = colour == WHITE ? rankOf(s) : 7 - rankOf(s);
            if (gamePhase < ENDGAME_PHASE && relative <= 1 && rankOf(king) == homeRank &&
                ((f > 4 && k > 4 && k < f) || (f < 3 && k < 3 && k > f)))
                total -= sign * SHUT_IN_ROOK_PENALTY;
        }

        // Queens
        const PieceList& queens = position.pieceList[colour][QUEEN];
        table = pieceSquareTable[colour][QUEEN];
        for (int i = 0; i < queens.count; ++i) total += sign * table[queens.squares[i]];
    }
    return total;
}
