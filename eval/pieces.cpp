#include "eval/pieces.h"

#include "eval/evaluate.h"

namespace {

int holds(const Position& position, int square, int piece, int colour) {
    return position.squares[square].piece == piece && position.squares[square].colour == colour;
}

// clang-format off
// Placements of an uncastled king that shut in its own rook: {rook, king} for white; black uses
// the same squares mirrored.
const int shutInPlacements[10][2] = {
    { 0, 1},  // rook a1, king b1
    { 8, 1},  // rook a2, king b1
    { 0, 2},  // rook a1, king c1
    { 8, 2},  // rook a2, king c1
    { 1, 2},  // rook b1, king c1
    { 7, 6},  // rook h1, king g1
    {15, 6},  // rook h2, king g1
    { 7, 5},  // rook h1, king f1
    {15, 5},  // rook h2, king f1
    { 6, 5},  // rook g1, king f1
};
// A minor piece caught on the seventh rank by two enemy pawns: {piece, its square, pawn, pawn},
// as seen by white; black's pattern is the mirror image.
const int trapPatterns[4][4] = {
    {BISHOP, 48, 41, 50},  // bishop a7, pawns b6 c7
    {BISHOP, 55, 46, 53},  // bishop h7, pawns g6 f7
    {KNIGHT, 48, 49, 42},  // knight a7, pawns b7 c6
    {KNIGHT, 55, 54, 45},  // knight h7, pawns g7 f6
};
// clang-format on

}  // namespace

int developmentTerms(const Position& position) {
    int total = 0;
    for (int colour = BLACK; colour <= WHITE; ++colour) {
        const int sign = colour == WHITE ? 1 : -1;
        const int flip = colour == WHITE ? 0 : 56;  // turns a white square into black's

        // Early queen: out (or gone) while a minor piece is still at home
        if (!holds(position, 3 ^ flip, QUEEN, colour) &&
            (holds(position, 1 ^ flip, KNIGHT, colour) ||
             holds(position, 6 ^ flip, KNIGHT, colour) ||
             holds(position, 2 ^ flip, BISHOP, colour) ||
             holds(position, 5 ^ flip, BISHOP, colour)))
            total -= sign * 40;

        if (playingStyle == 1 && position.hasCastled[colour] == 0) {
            // King stepped aside instead of castling, shutting in its rook
            for (const auto& placement : shutInPlacements)
                if (holds(position, placement[0] ^ flip, ROOK, colour) &&
                    holds(position, placement[1] ^ flip, KING, colour))
                    total -= sign * 80;
            // Bishop in front of an unmoved centre pawn
            if (holds(position, 19 ^ flip, BISHOP, colour) &&
                holds(position, 11 ^ flip, PAWN, colour))
                total -= sign * 36;
            if (holds(position, 20 ^ flip, BISHOP, colour) &&
                holds(position, 12 ^ flip, PAWN, colour))
                total -= sign * 36;
        }

        // Trapped minor pieces: white pays the piece plus 69, black only the piece minus 69.
        // The difference is deliberate.
        for (const auto& pattern : trapPatterns)
            if (holds(position, pattern[1] ^ flip, pattern[0], colour) &&
                holds(position, pattern[2] ^ flip, PAWN, colour ^ 1) &&
                holds(position, pattern[3] ^ flip, PAWN, colour ^ 1))
                total -=
                    colour == WHITE ? pieceValue[pattern[0]] + 69 : -(pieceValue[pattern[0]] - 69);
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
            if (squareColour(bishops.squares[i]) == favouredColour) total += sign * 10;
            if (i == 1) total += sign * 40;  // the pair, paid once however many bishops
        }

        // Outposts
        const int outposts = colour == WHITE ? entry.whiteOutposts : entry.blackOutposts;
        for (int i = 0; i < 8; ++i) {
            if (!(outposts & 1 << i)) continue;
            const int q = outpostSquares[colour][i];
            if (holds(position, q, KNIGHT, colour))
                total += sign * outpostWeight[i] * 2;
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
                total += sign * (20 + (doubled ? 10 : 0));
            } else if (halfOpen & 1 << f) {
                total += sign * (10 + (doubled ? 7 : 0));
            }
            // Shut in by its own king on the back rank, castled or not
            const int k = fileOf(king);
            const int relative = colour == WHITE ? rankOf(s) : 7 - rankOf(s);
            if (gamePhase < 3 && relative <= 1 && rankOf(king) == homeRank &&
                ((f > 4 && k > 4 && k < f) || (f < 3 && k < 3 && k > f)))
                total -= sign * 40;
        }

        // Queens
        const PieceList& queens = position.pieceList[colour][QUEEN];
        table = pieceSquareTable[colour][QUEEN];
        for (int i = 0; i < queens.count; ++i) total += sign * table[queens.squares[i]];
    }
    return total;
}
