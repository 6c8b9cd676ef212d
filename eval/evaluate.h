// The static score of a position, from the side to move's view; a pawn is worth 200.
#pragma once

#include "board/position.h"

// Game phases run from the opening to the endgame as material leaves the board.
constexpr int OPENING_PHASE = 0;
constexpr int ENDGAME_PHASE = 3;

// Written only by setGamePhase: OPENING_PHASE .. ENDGAME_PHASE, fixed for a whole search.
extern int gamePhase;
// 1 or 2, from the configuration key "STILE"; read by the evaluation and the search.
extern int playingStyle;
// [colour][piece code][square], rebuilt by setGamePhase for the phase of the root.
extern int pieceSquareTable[2][7][64];

void setGamePhase(const Position& position);
// Sets gamePhase to phase (clamped to the phases) and builds its piece-square tables;
// setGamePhase ends with it.
void setPhaseTables(int phase);
int evaluate(const Position& position);

// The white-relative amounts evaluate adds up, in its order, for tracing a total to its term.
// When an endgame rule decides the position, endgameApplies is 1, endgame holds the rule's value
// and the later terms are not computed (left 0).
struct EvalTerms {
    int material;  // material and tempo: the base score
    int endgameApplies;
    int endgame;
    int style;
    int pawns;   // the cached pawn-structure score
    int passed;  // passed-pawn terms that depend on the pieces
    int development;
    int kingSafety;
    int pieces;
};
// evaluate, filling terms on the way; returns the same score.
int evaluateTerms(const Position& position, EvalTerms& terms);
