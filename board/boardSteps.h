// The steps every change a move makes to the board is built from: a piece put on a square, taken
// off it, or moved from one square to another. Each step updates everything that follows the
// pieces at once: the square, the piece list, the material, the piece count and the two keys.
// Making a move, making a capture and the look-ahead keys are written with these steps alone.
#pragma once

#include "board/hashKeys.h"
#include "board/position.h"

// Piece lists. A moved piece keeps its slot, so the list keeps its order; a removed piece's slot
// goes to the last entry. The generators walk the lists, so these orders are the moves' order.
[[gnu::always_inline]] inline void replaceSquare(PieceList& list, int from, int to) {
    int i = 0;
    while (list.squares[i] != from) ++i;
    list.squares[i] = int8_t(to);
}
[[gnu::always_inline]] inline void removeSquare(PieceList& list, int square) {
    int i = 0;
    while (list.squares[i] != square) ++i;
    list.squares[i] = list.squares[--list.count];
}

// The keys alone, for the look-ahead that changes no board. A piece entering a square and one
// leaving it change the keys by the same XOR; the pawns' key follows the pawns only.
[[gnu::always_inline]] inline void togglePieceKeys(PositionKeys& keys, int piece, int colour,
                                                   int square) {
    const HashKey pieceKey = pieceKeys[pieceKeyRow(piece, colour)][square];
    xorKey(keys.key, pieceKey);
    if (piece == PAWN) xorKey(keys.pawnKey, pieceKey);
}
[[gnu::always_inline]] inline void movePieceKeys(PositionKeys& keys, int piece, int colour,
                                                 int from, int to) {
    togglePieceKeys(keys, piece, colour, from);
    togglePieceKeys(keys, piece, colour, to);
}

// Material is kept from the side to move's view: its own pieces count for it, the opponent's
// against it.
[[gnu::always_inline]] inline int materialFor(const Position& position, int piece, int colour) {
    return colour == position.sideToMove ? pieceValue[piece] : -pieceValue[piece];
}

// A piece of colour appears on the empty square: a promotion's new piece. A tenth piece of one
// kind has no slot in its list; nothing offers such a move, and the list is left without it
// rather than written past its end.
[[gnu::always_inline]] inline void putPiece(Position& position, PositionKeys& keys, int piece,
                                            int colour, int square) {
    togglePieceKeys(keys, piece, colour, square);
    position.squares[square] = {int8_t(piece), int8_t(colour)};
    PieceList& list = position.pieceList[colour][piece];
    if (list.count < PIECE_LIST_CAPACITY) list.squares[list.count++] = int8_t(square);
    position.material += materialFor(position, piece, colour);
    if (piece >= KNIGHT) ++position.pieceCount[colour];
}

// The piece of colour on the square leaves the board: a captured piece, or a pawn that promotes.
[[gnu::always_inline]] inline void removePiece(Position& position, PositionKeys& keys, int piece,
                                               int colour, int square) {
    togglePieceKeys(keys, piece, colour, square);
    position.squares[square] = EMPTY_SQUARE;
    removeSquare(position.pieceList[colour][piece], square);
    position.material -= materialFor(position, piece, colour);
    if (piece >= KNIGHT) --position.pieceCount[colour];
}

// The piece of colour on from goes to the empty square to.
[[gnu::always_inline]] inline void movePiece(Position& position, PositionKeys& keys, int piece,
                                             int colour, int from, int to) {
    movePieceKeys(keys, piece, colour, from, to);
    position.squares[to] = position.squares[from];
    position.squares[from] = EMPTY_SQUARE;
    replaceSquare(position.pieceList[colour][piece], from, to);
}
