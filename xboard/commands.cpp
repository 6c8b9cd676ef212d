#include "xboard/commands.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveText.h"
#include "board/notation.h"
#include "book/makeBook.h"
#include "eval/evaluate.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "search/hashTables.h"
#include "system/inputPolling.h"
#include "xboard/edit.h"
#include "xboard/playMove.h"
#include "xboard/xboardState.h"

namespace {

// Clock values beyond these would overflow the hundredths of a second that the time budget works
// in; such arguments are refused like unreadable ones.
constexpr double MAX_CLOCK_HUNDREDTHS = 2.0e9;
constexpr int MAX_INCREMENT = 1000000;
constexpr int MAX_MOVES_PER_CONTROL = 1000000;
// Counters of a position text beyond these belong to no game; such a pair is read and ignored.
constexpr int MAX_HALFMOVE_CLOCK = 10000;
constexpr int MAX_MOVE_NUMBER = 10000;

void levelCommand() {
    // Every argument is read before anything changes: a malformed one leaves the clock as it was,
    // and the words after it are read as words of their own.
    int moves;
    if (!readInteger(moves)) return;
    char base[64];
    if (!readWord(base, sizeof base)) return;
    double incrementRead;
    if (!readNumber(incrementRead)) return;
    double seconds = levelBaseSeconds(base);
    if (moves < 0 || moves > MAX_MOVES_PER_CONTROL || seconds < 0 ||
        seconds * 100 > MAX_CLOCK_HUNDREDTHS || incrementRead < 0 || incrementRead > MAX_INCREMENT)
        return;
    movesToGo = moves;
    movesPerControl = moves;
    baseTime = float(seconds);
    // A fractional increment keeps its whole seconds.
    increment = 100.0 * double(int(incrementRead));
    timeLeft = baseTime * 100;
}

void timeCommand() {
    double hundredths;
    if (!readNumber(hundredths) || std::fabs(hundredths) > MAX_CLOCK_HUNDREDTHS) return;
    timeLeft = float(hundredths);
}

void otimCommand() {
    int ignored;
    readInteger(ignored);
}

// "black" and "white": the given side is to move and its moves come from input.
void setSide(int side) {
    Position changed = currentPosition;
    const int sideChanges = changed.sideToMove != side;
    if (sideChanges) {
        changed.sideToMove = side;
        // The en-passant right belonged to the side that was to move.
        changed.epSquare = 0;
    }
    changed.key = derivePosition(changed);
    // A side that could take the opponent's king is no position to play on.
    if (isInCheck(changed, side ^ 1)) {
        std::printf("Errore(posizione non valida)\n");
        return;
    }
    changed.inCheck = isInCheck(changed, side);
    // The moves before a change of side were made in positions this game no longer comes from:
    // undo and the repetition test start from the position as it now stands.
    if (sideChanges)
        startGameRecord(changed, gamePly, 1);
    else
        currentPosition = changed;
    opponentSide = side;
    forceMode = 0;
}

void newGame() {
    opponentSide = gameControlDefaults.opponentSide;
    if (!analyseMode) {
        forceMode = xboardDefaults.forceMode;
        bookEnabled = gameControlDefaults.bookEnabled;
    }
    movesToGo = movesPerControl;
    bookMisses = gameControlDefaults.bookMisses;
    setupPosition(INITIAL_POSITION);
    timeLeft = baseTime * 100;
}

void setBoard() {
    // The fields are cut, never overrun; the set-up looks at their first characters only.
    char board[128], side[64], castling[64], enPassant[64];
    if (!readWord(board, sizeof board) || !readWord(side, sizeof side) ||
        !readWord(castling, sizeof castling) || !readWord(enPassant, sizeof enPassant))
        return;
    // A full position text goes on with the halfmove clock and the move number on the same line;
    // numbers on a later line are words of their own.
    int halfmoveClock = 0;
    int moveNumber = 1;
    if (readTwoIntegersOnLine(halfmoveClock, moveNumber) &&
        (halfmoveClock > MAX_HALFMOVE_CLOCK || moveNumber > MAX_MOVE_NUMBER)) {
        halfmoveClock = 0;
        moveNumber = 1;
    }
    if (!setupPosition(board, side[0], castling, enPassant, halfmoveClock, moveNumber)) {
        std::printf("Errore(posizione non valida)\n");
        return;
    }
    movesToGo = movesPerControl;
    gameOver = 0;
}

void hashCommand() {
    int megabytes;
    // Out of range or a failed allocation: setHashSize keeps the tables in use.
    if (readInteger(megabytes)) setHashSize(megabytes);
}

void makeBookCommand() {
    // Input that ends in the middle of the dialogue ends the program, as "quit" does.
    if (!makeBook(currentPosition)) {
        gameOver = 1;
        running = 0;
    }
}

void playWord() {
    Move move = parseMove(currentPosition, commandWord);
    if (move == 0) {
        std::printf("Errore[%s]\n", commandWord);
        return;
    }
    pendingMove = move;
    playMove();
}

struct Command {
    const char* word;
    void (*run)();
};

// In the order the words are compared; the first that equals the input word is run.
const Command commands[] = {
    {"level", levelCommand},
    {"time", timeCommand},
    {"otim", otimCommand},
    {"force", [] { forceMode = 1; }},
    {"black", [] { setSide(BLACK); }},
    {"white", [] { setSide(WHITE); }},
    {"go",
     [] {
         forceMode = 0;
         opponentSide = currentPosition.sideToMove ^ 1;
         analyseMode = 0;
     }},
    {"SP",
     [] {
         forceMode = 0;
         opponentSide = currentPosition.sideToMove ^ 1;
         analyseMode = 0;
     }},
    {"edit", editPosition},
    {"analyze",
     [] {
         postThinking = 1;
         analyseMode = 1;
         bookEnabled = 0;
         forceMode = 1;
     }},
    {"exit", [] { analyseMode = 0; }},
    {"new", newGame},
    {"AN", newGame},
    {"remove", [] { undoMoves(2); }},
    {"takeback", [] { undoMoves(2); }},
    {"undo", [] { undoMoves(1); }},
    {"bk", [] { bookEnabled = bookEnabled == 0; }},
    {"book", [] { bookEnabled = bookEnabled == 0; }},
    {"hint", [] { hintRequested = 1; }},
    {"shout", [] {}},
    {"post", [] { postThinking = 1; }},
    {"xboard", [] { xboardMode = 1; }},
    {"makebook", makeBookCommand},
    {"hash", hashCommand},
    {"ponder", [] { ponderEnabled = ponderEnabled == 0; }},
    {"noponder", [] { ponderEnabled = 0; }},
    {"easy", [] { ponderEnabled = 0; }},
    {"hard", [] { ponderEnabled = 1; }},
    {"score",
     [] {
         setGamePhase(currentPosition);
         opponentSide = currentPosition.sideToMove;
     }},
    {"nopost", [] { postThinking = 0; }},
    {"quit",
     [] {
         gameOver = 1;
         running = 0;
     }},
    {"setboard", setBoard},
};

}  // namespace

double levelBaseSeconds(const char* word) {
    const char* c = word;
    double minutes = 0;
    int digits = 0;
    for (; *c >= '0' && *c <= '9'; ++c, ++digits) minutes = minutes * 10 + (*c - '0');
    if (*c == '.') {
        double scale = 0.1;
        for (++c; *c >= '0' && *c <= '9'; ++c, ++digits, scale /= 10) minutes += (*c - '0') * scale;
    }
    if (digits == 0) return -1;
    double seconds = minutes * 60;
    // "minutes:seconds", as the interfaces send a base below a minute or not in whole minutes.
    if (*c == ':') {
        double extra = 0;
        for (++c; *c >= '0' && *c <= '9'; ++c) extra = extra * 10 + (*c - '0');
        seconds += extra;
    }
    return seconds;
}

void interpretCommand() {
    for (const Command& command : commands) {
        if (std::strcmp(commandWord, command.word) == 0) {
            command.run();
            return;
        }
    }
    playWord();
}
