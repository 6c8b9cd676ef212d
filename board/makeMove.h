// Making moves in place (copy-make: there is no unmake), check and mate tests, move sorting, and
// the check of the position record's invariants that makeMove keeps.
#pragma once

#include "board/hashKeys.h"
#include "board/position.h"

// What mateStatus answers.
enum MateResult : int {
    NO_MATE = 0,  // a legal move exists
    CHECKMATE = 1,
    STALEMATE = 2,
};

// 1 when the move is legal; after 0 the position is half-changed and must be dropped.
// The move must come from generateMoves for this very position. Builds without NDEBUG check
// positionIsConsistent before the move and after a legal one.
int makeMove(Position& position, Move move);
// The key and the pawnKey makeMove gives the position after the move, without making it; for a
// move that makeMove refuses, the keys it would have had.
using KeysAfterMove = PositionKeys;
KeysAfterMove keysAfterMove(const Position& position, Move move);
// The quiescence search's light make: no key, no castling rights, no legality or check test.
int makeCapture(Position& position, Move move);
int isInCheck(const Position& position, int colour);
// For a move that may not belong to the position (one kept from an earlier search, a record, a
// text): 1 and position the one after it when it is generated there and makeMove accepts it;
// otherwise 0 and position unchanged.
int makeLegalMove(Position& position, Move move);
// 1 when move is generated for the position and makeMove accepts it there. A move kept from an
// earlier search or position (a hint, a ponder result) must pass this before it is offered or
// played: being generated alone lets a pinned piece or a king walking into check through.
int isLegalMove(const Position& position, Move move);
MateResult mateStatus(const Position& position);

// 1 when the record's invariants hold: one king a side first in its list, lists matching the
// board, counts, material, the pawn key and the check flag as derivePosition and isInCheck would
// give them, and the key equal to the derived one XOR mixedIn. mixedIn is what the holder of the
// position has mixed into its key on purpose: nothing for a game position; in the search the
// phase key, and below a null move the en-passant key that the null move leaves in place.
int positionIsConsistent(const Position& position, HashKey mixedIn = {0, 0});
