/*
 * Keeps the game and session state that the main loop and position set-up share as globals.
 * startUp calls resetGameControl before anything else, then fills in the program directories, the
 * random seed and the start position, none of which the reset touches. ensureGameRecord must run
 * before a new ply is written to the record.
 */
#include "protocol/gameControl.h"

#include <string>

#include "protocol/thinking.h"

int running = 1;
int forceMode = gameControlDefaults.forceMode;
int opponentSide = gameControlDefaults.opponentSide;
int gameOver = 0;
int hintRequested = 0;
float baseTime = gameControlDefaults.baseTime;
int movesPerControl = gameControlDefaults.movesPerControl;
Move pendingMove = 0;
char commandWord[64] = {};
// Ends with its separator, so a file name is appended directly; empty means no directory.
char programDir[101] = {};
char linkedProgramDir[4097] = {};
int32_t randomSeed = 0;

Position currentPosition = {};
Position startPosition = {};
std::vector<Move> movesPlayed;
int gamePly = 1;
int startPly = 1;

std::FILE* openBesideProgram(const char* name, const char* mode) {
    // The joined paths are not cut to any length: a cut path could open some other file.
    std::FILE* file = nullptr;
    if (programDir[0] != '\0') file = std::fopen((std::string(programDir) + name).c_str(), mode);
    if (file == nullptr && linkedProgramDir[0] != '\0')
        file = std::fopen((std::string(linkedProgramDir) + name).c_str(), mode);
    // Last resort is the name alone, relative to the working directory; null when that fails too.
    if (file == nullptr) file = std::fopen(name, mode);
    return file;
}

void ensureGameRecord(int lastIndex) {
    ensureKeyHistory(lastIndex);
    std::size_t wanted = std::size_t(lastIndex) + 1;
    // Spare entries make regrowth rare: index 1 gives 602. Resizing may move the storage,
    // invalidating references into it.
    if (movesPlayed.size() < wanted) movesPlayed.resize(wanted + 600, 0);
}

void resetGameControl() {
    const GameControlDefaults& defaults = gameControlDefaults;
    frontEnd = xboardFrontEnd;
    running = 1;
    xboardMode = 0;
    forceMode = defaults.forceMode;
    opponentSide = defaults.opponentSide;
    gameOver = 0;
    postThinking = defaults.postThinking;
    ponderEnabled = defaults.ponderEnabled;
    pondering = 0;
    ponderDone = 0;
    ponderMove = 0;
    analyseMode = 0;
    hintRequested = 0;
    bookEnabled = defaults.bookEnabled;
    bookMisses = defaults.bookMisses;
    timeLeft = defaults.timeLeft;
    baseTime = defaults.baseTime;
    movesPerControl = defaults.movesPerControl;
    movesToGo = defaults.movesToGo;
    increment = defaults.increment;
    pendingMove = 0;
    commandWord[0] = '\0';
    gamePly = 1;
    startPly = 1;
}
