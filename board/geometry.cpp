/*
 * Fills the square-pair tables in two passes: the first writes every entry from file and rank
 * distances, the second raises the diagonal and knight entries to 1. The second pass reads rays
 * and knightTargets, so those must be filled beforehand.
 */
#include "board/geometry.h"

#include <cstdlib>

#include "board/rays.h"

int8_t sameRankOrFile[64][64];
int8_t sameDiagonal[64][64];
int8_t sameLine[64][64];
int8_t knightJump[64][64];
int8_t kingDistance[64][64];

void initGeometry() {
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            // Squares 1 and 43 lie 2 files and 5 ranks apart, so the king needs 5 moves.
            int fileApart = std::abs((a & 7) - (b & 7));
            int rankApart = std::abs((a >> 3) - (b >> 3));
            kingDistance[a][b] = int8_t(fileApart > rankApart ? fileApart : rankApart);
            sameRankOrFile[a][b] = fileApart == 0 || rankApart == 0 ? 1 : 0;
            sameLine[a][b] = sameRankOrFile[a][b];
            sameDiagonal[a][b] = 0;
            knightJump[a][b] = 0;
        }
    // Walks instead of square arithmetic, so that nothing wraps across the board's edge.
    for (int a = 0; a < 64; ++a) {
        for (int direction = NORTH_EAST; direction <= SOUTH_WEST; ++direction) {
            const Ray& ray = rays[a][direction];
            for (int i = 0; i < ray.length; ++i) {
                sameDiagonal[a][ray.squares[i]] = 1;
                // Adds the diagonals to the ranks and files copied in above.
                sameLine[a][ray.squares[i]] = 1;
            }
        }
        const Targets& jumps = knightTargets[a];
        for (int i = 0; i < jumps.count; ++i) knightJump[a][jumps.squares[i]] = 1;
    }
}
