#include "eval/evaluate.h"

#include "eval/endgame.h"
#include "eval/kingSafety.h"
#include "eval/pawns.h"
#include "eval/pieces.h"

int gamePhase = 0;
int playingStyle = 1;  // set at start-up from the settings' defaults and the settings file
int pieceSquareTable[2][7][64];

namespace {

constexpr int TEMPO = 15;  // for the side to move
// Each piece (knight to queen) more than the opponent, on top of its material: a piece given for
// pawns costs this much besides. By playingStyle.
constexpr int STYLE_1_PIECE_BONUS = 300;
constexpr int STYLE_2_PIECE_BONUS = 100;
// A phase holds while both the pawns and the pieces (kings included) number more than its bound;
// below the last bound the endgame begins.
constexpr int PHASE_0_BOUND = 12;
constexpr int PHASE_1_BOUND = 8;
constexpr int PHASE_2_BOUND = 6;
constexpr int LAST_DEVELOPMENT_PHASE = 1;  // the development terms count up to this phase

// clang-format off
// Source rows as drawn, rank 8 first: index 0 is a8, 7 is h8, 56 is a1, 63 is h1. Index s holds
// the black value of square s, index s ^ 56 the white value.
constexpr int knightTable[64] = {
//    a    b    c    d    e    f    g    h
    -20, -10,  -5,  -5,  -5,  -5, -10, -20,  // 8
    -10,  -1,   1,   2,   2,   1,  -1, -10,  // 7
     -5,   3,   5,   3,   3,   5,   3,  -5,  // 6
     -5,   1,   6,   8,   8,   6,   1,  -5,  // 5
     -5,   1,   4,   8,   8,   4,   1,  -5,  // 4
     -5,   1,   5,   3,   3,   5,   1,  -5,  // 3
    -10,  -1,   1,   2,   2,   1,  -1, -10,  // 2
    -20, -10,  -5,  -5,  -5,  -5, -10, -20,  // 1
};
// Deliberately uneven top row: -10 on a8 but -5 on h8.
constexpr int bishopTable[64] = {
//    a    b    c    d    e    f    g    h
    -10,  -5,  -5,  -5,  -5,  -5,  -5,  -5,  // 8
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 7
     -5,   0,   2,   2,   2,   2,   0,  -5,  // 6
     -5,   0,   2,   4,   4,   2,   0,  -5,  // 5
     -5,   0,   2,   4,   4,   2,   0,  -5,  // 4
     -5,   0,   2,   5,   5,   2,   0,  -5,  // 3
     -5,   5,   3,   0,   0,   3,   5,  -5,  // 2
    -10,  -5,  -5,  -5,  -5,  -5,  -5, -10,  // 1
};
constexpr int rookTable[64] = {
//    a    b    c    d    e    f    g    h
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 8
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 7
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 6
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 5
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 4
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 3
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 2
     -2,   0,   3,   3,   3,   3,   0,  -2,  // 1
};
constexpr int queenTable[64] = {
//    a    b    c    d    e    f    g    h
    -10, -10, -10, -10, -10, -10, -10, -10,  // 8
    -10,   0,   0,   0,   0,   0,   0, -10,  // 7
    -10,   0,   4,   4,   4,   4,   0, -10,  // 6
    -10,   0,   4,   8,   8,   4,   0, -10,  // 5
    -10,   0,   4,   8,   8,   4,   0, -10,  // 4
    -10,   0,   4,   4,   4,   4,   0, -10,  // 3
    -10,   0,   4,   0,   0,   0,   0, -10,  // 2
    -10, -10,  -5,   0,  -2,  -5, -10, -10,  // 1
};
// [phase][drawn index]. Phases 2 and 3 have no row of their own: they take the centralising row
// of phase 1, which is what a king needs once the queens are off.
constexpr int kingTable[2][64] = {
  { // phase 0
//    a    b    c    d    e    f    g    h
    -30, -30, -30, -30, -30, -30, -30, -30,  // 8
    -30, -30, -30, -30, -30, -30, -30, -30,  // 7
    -30, -30, -30, -30, -30, -30, -30, -30,  // 6
    -30, -30, -30, -30, -30, -30, -30, -30,  // 5
    -30, -30, -30, -30, -30, -30, -30, -30,  // 4
    -30, -30, -30, -30, -30, -30, -30, -30,  // 3
     -2,  -2, -10, -10, -10, -10,  -2,  -2,  // 2
     -2,   0,   0,  -5,  -5,   0,   0,  -2,  // 1
  },
  { // phase 1
//    a    b    c    d    e    f    g    h
      0,   0,   0,   1,   1,   0,   0,   0,  // 8
      0,   7,  10,  10,  10,  10,   7,   0,  // 7
      0,  10,  15,  20,  20,  15,  10,   0,  // 6
      1,  10,  20,  30,  30,  20,  10,   1,  // 5
      1,  10,  20,  30,  30,  20,  10,   1,  // 4
      0,  10,  15,  20,  20,  15,  10,   0,  // 3
      0,   7,  10,  10,  10,  10,   7,   0,  // 2
      0,   0,   0,   1,   1,   0,   0,   0,  // 1
  },
};
// [phase][drawn index]
constexpr int pawnTable[4][64] = {
  { // phase 0
//    a    b    c    d    e    f    g    h
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 8
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 7
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 6
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 5
      0,   0,   0,  10,  20,   5,   0,  -5,  // 4
      0,   0,   0,   5,  10,   0,  10,   0,  // 3
      0,   0,   0,   0,   0,   8,   0,   4,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
  },
  { // phase 1
//    a    b    c    d    e    f    g    h
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 8
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 7
     -5,   0,   0,   0,   0,   0,   0,  -5,  // 6
     -5,   0,   0,   0,  10,  10,   0,  -5,  // 5
      0,   0,   0,  10,  10,  10,   0,   0,  // 4
      0,   0,   0,   5,  10,   0,  10,   0,  // 3
      0,   0,   0,   0,   0,   8,   0,   4,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
  },
  { // phase 2
//    a    b    c    d    e    f    g    h
     -5,   0,   0,   0,   0,   0,   0,   5,  // 8
     -5,   0,   0,   5,   5,   5,   5,   5,  // 7
     -5,   0,   0,   5,  10,  10,   5,   5,  // 6
     -5,   0,   0,   5,  10,  10,   0,   0,  // 5
      0,   0,   0,  10,  10,  10,   0,   0,  // 4
      0,   0,   0,   5,  10,   0,  10,   0,  // 3
      0,   0,   0,   0,   0,   8,   0,   4,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
  },
  { // phase 3
//    a    b    c    d    e    f    g    h
      0,   0,   0,   0,   0,   5,   5,   5,  // 8
      0,   0,   0,   5,   5,   5,   5,   5,  // 7
      0,   0,   0,   5,  10,  10,   5,   5,  // 6
      0,   0,   0,   5,  10,  10,   5,   5,  // 5
      0,   0,   0,  10,  10,  10,   0,   0,  // 4
      0,   0,   0,   5,  10,   0,  10,   0,  // 3
      0,   0,   0,   0,   0,   8,   0,   4,  // 2
      0,   0,   0,   0,   0,   0,   0,   0,  // 1
  },
};
// clang-format on
static_assert(bishopTable[0] == -10 && bishopTable[7] == -5 && rookTable[56] == -2);  // a8, h8, a1

// The whole evaluation, white's view; terms is filled only when the prober asks for it.
inline int evaluateWhite(const Position& position, EvalTerms* terms) {
    // Material and tempo
    int total =
        position.sideToMove == WHITE ? position.material + TEMPO : -position.material - TEMPO;
    if (terms != nullptr) *terms = EvalTerms{total, 0, 0, 0, 0, 0, 0, 0, 0};

    // Endgame rules decide some material configurations on their own
    if (gamePhase == ENDGAME_PHASE) {
        int value = 0;
        if (evaluateEndgame(position, total, value)) {
            if (terms != nullptr) {
                terms->endgameApplies = 1;
                terms->endgame = value;
            }
            return value;
        }
    }

    // Style: a piece more than the opponent is worth more than its material
    int style = (playingStyle == 1 ? STYLE_1_PIECE_BONUS : STYLE_2_PIECE_BONUS) *
                (position.pieceCount[WHITE] - position.pieceCount[BLACK]);
    total += style;

    // Pawn structure
    const PawnEntry& entry = lookupPawnEntry(position);
    int passed = passedPawnTerms(position, entry);
    total += entry.pawnScore + passed;

    // Development
    int development = gamePhase <= LAST_DEVELOPMENT_PHASE ? developmentTerms(position) : 0;
    total += development;

    // King safety
    int king = kingSafety(position, entry);
    total += king;

    // Pieces
    int pieces = pieceTerms(position, entry);
    total += pieces;

    if (terms != nullptr) {
        terms->style = style;
        terms->pawns = entry.pawnScore;
        terms->passed = passed;
        terms->development = development;
        terms->kingSafety = king;
        terms->pieces = pieces;
    }
    return total;
}

}  // namespace

void setGamePhase(const Position& position) {
    // Counts of pawns and of pieces; both must reach a phase's bound
    int pawns = position.pieceList[WHITE][PAWN].count + position.pieceList[BLACK][PAWN].count;
    int pieces = position.pieceCount[WHITE] + position.pieceCount[BLACK];
    if (pawns > PHASE_0_BOUND && pieces > PHASE_0_BOUND)
        gamePhase = OPENING_PHASE;
    else if (pawns > PHASE_1_BOUND && pieces > PHASE_1_BOUND)
        gamePhase = 1;
    else if (pawns > PHASE_2_BOUND && pieces > PHASE_2_BOUND)
        gamePhase = 2;
    else
        gamePhase = ENDGAME_PHASE;

    setPhaseTables(gamePhase);
}

void setPhaseTables(int phase) {
    gamePhase = phase < OPENING_PHASE   ? OPENING_PHASE
                : phase > ENDGAME_PHASE ? ENDGAME_PHASE
                                        : phase;
    // Piece-square tables of the phase, one lookup per piece in the evaluation
    const int* sources[7] = {nullptr,
                             pawnTable[gamePhase],
                             knightTable,
                             bishopTable,
                             rookTable,
                             queenTable,
                             kingTable[gamePhase < 1 ? 0 : 1]};
    for (int piece = PAWN; piece <= KING; ++piece)
        for (int square = 0; square < 64; ++square) {
            pieceSquareTable[WHITE][piece][square] = sources[piece][square ^ 56];
            pieceSquareTable[BLACK][piece][square] = sources[piece][square];
        }
}

int evaluate(const Position& position) {
    int total = evaluateWhite(position, nullptr);
    return position.sideToMove == WHITE ? total : -total;
}

int evaluateTerms(const Position& position, EvalTerms& terms) {
    int total = evaluateWhite(position, &terms);
    return position.sideToMove == WHITE ? total : -total;
}
