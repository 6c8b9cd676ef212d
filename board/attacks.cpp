/*
 * Attack tests run backwards, from the target square out to whatever could reach it. Diagonal and
 * straight walks step over empty squares and are decided by the first piece met, while knights are
 * looked up among the squares one jump away. isSquareAttacked combines the three, and makeMove
 * calls one walk alone when only that line can matter.
 */
#include "board/attacks.h"

#include "board/rays.h"

int diagonalAttacks(int square, const Position& position, int colour) {
    for (int direction : {NORTH_EAST, NORTH_WEST, SOUTH_WEST, SOUTH_EAST}) {
        const Ray& ray = rays[square][direction];
        for (int i = 0; i < ray.length; ++i) {
            SquareContent content = position.squares[ray.squares[i]];
            if (content.piece == EMPTY) continue;
            if (content.colour == colour) {
                if (content.piece == BISHOP || content.piece == QUEEN) return 1;
                // King and pawn reach one step only, hence i == 0: for d4, a black pawn on e5 is
                // met first to the north-east and attacks.
                if (i == 0 && (content.piece == KING ||
                               (content.piece == PAWN && pawnAttacksFrom(direction, colour))))
                    return 1;
            }
            // Any piece that did not attack blocks those behind it, whatever its colour.
            break;
        }
    }
    return 0;
}

int straightAttacks(int square, const Position& position, int colour) {
    for (int direction : {EAST, WEST, SOUTH, NORTH}) {
        const Ray& ray = rays[square][direction];
        for (int i = 0; i < ray.length; ++i) {
            SquareContent content = position.squares[ray.squares[i]];
            if (content.piece == EMPTY) continue;
            if (content.colour == colour && (content.piece == ROOK || content.piece == QUEEN ||
                                             (i == 0 && content.piece == KING)))
                return 1;
            break;
        }
    }
    return 0;
}

int knightAttacks(int square, const Position& position, int colour) {
    const Targets& jumps = knightTargets[square];
    for (int i = 0; i < jumps.count; ++i) {
        SquareContent content = position.squares[jumps.squares[i]];
        if (content.piece == KNIGHT && content.colour == colour) return 1;
    }
    return 0;
}

int isSquareAttacked(int square, const Position& position, int colour) {
    // Stays exactly 0 or 1, since positionIsConsistent compares it with inCheck.
    return diagonalAttacks(square, position, colour) || straightAttacks(square, position, colour) ||
                   knightAttacks(square, position, colour)
               ? 1
               : 0;
}
