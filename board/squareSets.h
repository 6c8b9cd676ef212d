// Sets of squares as 64-bit words, bit s for square s: the occupied squares of a board, and the
// nearest piece along a walk found from them with one bit scan instead of a step per square.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/position.h"
#include "board/rays.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using SquareSet = uint64_t;

constexpr SquareSet squareBit(int square) { return SquareSet(1) << square; }

// [square][direction]: the squares of rays[square][direction].
using RaySetTable = std::array<std::array<SquareSet, 8>, 64>;
constexpr RaySetTable buildRaySets() {
    RaySetTable sets{};
    for (int square = 0; square < 64; ++square)
        for (int direction = 0; direction < 8; ++direction)
            for (int i = 0; i < rays[square][direction].length; ++i)
                sets[square][direction] |= squareBit(rays[square][direction].squares[i]);
    return sets;
}
inline constexpr RaySetTable raySets = buildRaySets();

// The squares holding a piece. With SSE2 sixteen squares at a time: the piece bytes of two
// 16-byte loads are packed into one vector, compared with EMPTY, and the comparison's sign bits
// read out as sixteen bits.
inline SquareSet occupiedSquares(const SquareContent* board) {
#if defined(__SSE2__)
    static_assert(sizeof(SquareContent) == 2 && offsetof(SquareContent, piece) == 0);
    const __m128i pieceBytes = _mm_set1_epi16(0x00FF);
    SquareSet occupied = 0;
    for (int first = 0; first < 64; first += 16) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + first));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(board + first + 8));
        const __m128i pieces =
            _mm_packus_epi16(_mm_and_si128(low, pieceBytes), _mm_and_si128(high, pieceBytes));
        const unsigned empty =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(pieces, _mm_setzero_si128())));
        occupied |= SquareSet(~empty & 0xFFFF) << first;
    }
    return occupied;
#else
    SquareSet occupied = 0;
    for (int square = 0; square < 64; ++square)
        if (board[square].piece != EMPTY) occupied |= squareBit(square);
    return occupied;
#endif
}

// The first occupied square on a walk from the square, -1 when the walk meets none. The squares
// of a walk north-east, north-west, east or north rise as it goes on, so the nearest is the lowest
// bit; on the other four it is the highest.
inline int nearestOnRay(int square, int direction, SquareSet occupied) {
    const SquareSet blockers = occupied & raySets[square][direction];
    if (blockers == 0) return -1;
    const bool rising = direction == NORTH_EAST || direction == NORTH_WEST || direction == EAST ||
                        direction == NORTH;
    return rising ? std::countr_zero(blockers) : 63 - std::countl_zero(blockers);
}
