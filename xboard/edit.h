// The "edit" dialogue of the interfaces: the board changed piece by piece.
#pragma once

// Piece placements read word by word until a word beginning with '.'. A position that
// buildPosition refuses is reported and the game stays as it was.
void editPosition();
