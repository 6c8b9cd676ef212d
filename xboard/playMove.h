// Playing a move into the game, the xboard/console way: the engine's search and clock charge, the
// announcement, the game-end messages and the record.
#pragma once

// Plays pendingMove, or the engine's own move when the side to move is not opponentSide, and
// advances gamePly by 1 (also when the move could not be made, which ends the game).
void playMove();
