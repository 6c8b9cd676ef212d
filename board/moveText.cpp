#include "board/moveText.h"

#include <cstdio>
#include <cstring>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/notation.h"

namespace {

constexpr int NONE = -1;
constexpr int CASTLING_PIECE = 10;  // no piece has this code: castling matches by squares only

int isFile(char c) { return c >= 'a' && c <= 'h'; }
int isRank(char c) { return c >= '1' && c <= '8'; }

// The character at index i of a text of the given length, or the terminator beyond it, so that
// the reader never looks past the end of the text.
char at(const char* text, int length, int i) { return i < length ? text[i] : '\0'; }

int isSquareAt(const char* text, int length, int i) {
    return isFile(at(text, length, i)) && isRank(at(text, length, i + 1));
}
int squareAt(const char* text, int length, int i) {
    return makeSquare(at(text, length, i) - 'a', at(text, length, i + 1) - '1');
}

struct Criteria {
    int piece;
    int target;
    int origin;
    int originFile;
    int originRank;
    int promotion;
};

// The twelve castling texts; 1 king side, 2 queen side, 0 none of them.
int castlingSide(const char* text) {
    static const char* const kingSide[] = {"O-O", "0-0", "o-o", "O-O+", "0-0+", "o-o+"};
    static const char* const queenSide[] = {"O-O-O",  "0-0-0",  "o-o-o",
                                            "O-O-O+", "0-0-0+", "o-o-o+"};
    for (const char* form : kingSide)
        if (std::strcmp(text, form) == 0) return 1;
    for (const char* form : queenSide)
        if (std::strcmp(text, form) == 0) return 2;
    return 0;
}

// The piece a promotion letter names when written in the case of colour's board letters: upper
// case after '=' (e8=Q), lower case in the coordinate form (e7e8q). 0 for any other character.
int promotionFromLetter(char c, int colour) {
    int letterColour = NO_COLOR;
    int piece = pieceFromLetter(c, letterColour);
    return letterColour == colour && piece >= KNIGHT && piece <= QUEEN ? piece : 0;
}

// Reads the characters after the piece letter into the criteria.
void readSquares(const char* text, int length, int i, Criteria& criteria) {
    while (i < 10) {
        char c = at(text, length, i);
        if (c == '\0' || c == '+') return;
        if (c == '-' || c == 'x') {
            if (isSquareAt(text, length, i + 1)) {
                criteria.origin = criteria.target;
                criteria.target = squareAt(text, length, i + 1);
                i += 3;
            } else {
                i += 2;
            }
        } else if (c == '=') {
            int promotion = promotionFromLetter(at(text, length, i + 1), WHITE);
            if (promotion) criteria.promotion = promotion;
            return;
        } else if (isSquareAt(text, length, i)) {
            if (criteria.target == NONE) {
                criteria.target = squareAt(text, length, i);
                i += 2;
            } else {
                criteria.origin = criteria.target;
                criteria.target = squareAt(text, length, i);
                int promotion = promotionFromLetter(at(text, length, i + 2), BLACK);
                if (promotion) {
                    criteria.promotion = promotion;
                    i += 3;
                } else {
                    i += 2;
                }
            }
        } else if (isFile(c)) {
            criteria.originFile = c - 'a';
            i += 1;
        } else {
            // Deliberate: any other character reads as a rank, most of them one no square has.
            criteria.originRank = c - '1';
            i += 1;
        }
    }
}

int isCandidate(const Position& position, Move move, const Criteria& criteria) {
    int from = moveFrom(move);
    if (moveTo(move) != criteria.target) return 0;
    if (movePromotion(move) != 0 && movePromotion(move) != criteria.promotion) return 0;
    if (from == criteria.origin) return 1;
    int piece = position.squares[from].piece;
    if (fileOf(from) == criteria.originFile && piece == criteria.piece) return 1;
    if (rankOf(from) == criteria.originRank && piece == criteria.piece) return 1;
    return criteria.origin == NONE && criteria.originFile == NONE && criteria.originRank == NONE &&
           piece == criteria.piece;
}

int isLegal(const Position& position, Move move) {
    Position copy = position;
    return makeMove(copy, move);
}

}  // namespace

Move parseMove(Position position, const char* text) {
    if (text == nullptr) return 0;
    // Nothing beyond the first few characters matters; bounding the length keeps every look
    // inside the text however long it is.
    int length = int(strnlen(text, 16));
    Criteria criteria = {PAWN, NONE, NONE, NONE, NONE, QUEEN};

    char first = at(text, length, 0);
    if (first == '0' || first == 'O' || first == 'o') {
        // Only a whole castling text counts.
        int side = castlingSide(text);
        if (side == 0) return 0;
        const int white = position.sideToMove == WHITE;
        criteria.piece = CASTLING_PIECE;
        criteria.origin = white ? E1 : E8;
        if (side == 1)
            criteria.target = white ? G1 : G8;
        else
            criteria.target = white ? C1 : C8;
    } else {
        // A piece is named by its upper-case letter; a pawn move has no letter.
        int colour = NO_COLOR;
        int piece = pieceFromLetter(first, colour);
        int start = 0;
        if (colour == WHITE && piece >= KNIGHT) {
            criteria.piece = piece;
            start = 1;
        }
        readSquares(text, length, start, criteria);
    }
    if (criteria.target == NONE) return 0;

    // Matching: at most two candidates are kept; a third makes the text ambiguous.
    MoveList list;
    generateMoves(position, list);
    Move candidates[3] = {0, 0, 0};
    int found = 0;
    for (int i = 0; i < list.count; ++i) {
        if (found > 2) return 0;
        Move move = list.entries[i].move;
        if (isCandidate(position, move, criteria)) candidates[found++] = move;
    }

    // Choice: the legal one of one or two candidates; two legal ones are ambiguous.
    if (found == 0 || found > 2) return 0;
    if (found == 1) return isLegal(position, candidates[0]) ? candidates[0] : 0;
    if (isLegal(position, candidates[0]))
        return isLegal(position, candidates[1]) ? 0 : candidates[0];
    return isLegal(position, candidates[1]) ? candidates[1] : 0;
}

void formatMove(Position position, Move move, char* text) {
    char out[32];
    int n = 0;
    int from = moveFrom(move);
    int to = moveTo(move);
    int flags = moveFlags(move);

    if (flags & MOVE_CASTLE) {
        std::strcpy(out, to < from ? "O-O-O" : "O-O");
        n = int(std::strlen(out));
    } else {
        // Piece letter
        int piece = position.squares[from].piece;
        if (piece >= KNIGHT && piece <= KING) out[n++] = pieceLetter(piece, WHITE);

        // Origin
        if (piece == PAWN) {
            if (flags & MOVE_CAPTURE) out[n++] = fileLetter(from);
        } else if (piece >= KNIGHT && piece <= QUEEN) {
            // Rivals are counted among pseudo-legal moves, so a pinned one still counts.
            MoveList list;
            generateMoves(position, list);
            int fileWritten = 0;
            int rankWritten = 0;
            for (int i = 0; i < list.count; ++i) {
                Move other = list.entries[i].move;
                int otherFrom = moveFrom(other);
                if (moveTo(other) != to || otherFrom == from) continue;
                if (position.squares[otherFrom].piece != piece) continue;
                if (!fileWritten) {
                    out[n++] = fileLetter(from);
                    fileWritten = 1;
                }
                if (!rankWritten && fileOf(otherFrom) == fileOf(from)) {
                    out[n++] = rankDigit(from);
                    rankWritten = 1;
                }
            }
        }

        // Capture sign
        if (flags & MOVE_CAPTURE) out[n++] = 'x';

        // Target
        out[n++] = fileLetter(to);
        out[n++] = rankDigit(to);

        // Promotion
        if (flags & MOVE_PROMOTION) {
            int promotion = movePromotion(move);
            out[n++] = '=';
            out[n++] =
                promotion >= KNIGHT && promotion <= QUEEN ? pieceLetter(promotion, WHITE) : '?';
        }
    }

    // Check sign. makeMove takes generated moves only; any other value just gets no sign.
    Position after = position;
    if (makeLegalMove(after, move) && isInCheck(after, after.sideToMove))
        out[n++] = mateStatus(after) == CHECKMATE ? '#' : '+';
    out[n] = '\0';

    // The program's own moves fit in 7 characters; anything longer is cut, never overrun.
    std::snprintf(text, 8, "%.7s", out);
}

std::string moveCoordinates(Move move) {
    if (move == 0) return "0000";
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    std::string text = {fileLetter(from), rankDigit(from), fileLetter(to), rankDigit(to)};
    const int promotion = movePromotion(move);
    if ((moveFlags(move) & MOVE_PROMOTION) && promotion >= KNIGHT && promotion <= QUEEN)
        text += pieceLetters[promotion];
    return text;
}
