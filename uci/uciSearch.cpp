// "go": the engine's own search of the game's position under the limits the GUI sets, its info
// lines, and its end with "bestmove". While it runs, the search polls this front end between
// nodes: "isready" is answered and "ponderhit" acted on without stopping it; "stop", "quit" and
// any command that needs the session end it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "game/gameControl.h"
#include "search/alphaBeta.h"
#include "search/quiescence.h"
#include "search/rootSearch.h"
#include "system/inputPolling.h"
#include "uci/uciInternal.h"

namespace {

using Clock = std::chrono::steady_clock;

// A search without a clock has the limits of the engine's analysis and of the probe's fixed-depth
// search (UNLIMITED_BUDGET, UNLIMITED_CLOCK), so that "go depth" searches exactly as that does.
constexpr long long MAX_MILLISECONDS = 1000000000LL;  // about 11 days; more is the same
constexpr long long MAX_NODES = 1000000000000000LL;
constexpr int MAX_MATE_PLIES = 200;  // beyond it a score near the mate range is no mate

struct GoRequest {
    long long time[2] = {-1, -1};  // [BLACK] btime, [WHITE] wtime, in ms; -1 when not given
    long long increment[2] = {0, 0};
    long long movesToGo = 0;
    long long moveTime = -1;
    long long depth = 0;
    long long nodes = 0;
    int infinite = 0;
    int ponder = 0;
};

GoRequest request;
int searchRunning = 0;
int stopReceived = 0;       // "stop", "quit", or a command that needs the session
int limitReached = 0;       // the node limit or the move time
int awaitingPonderhit = 0;  // a "go ponder" search not yet told that its move was played
Clock::time_point goStart;
Clock::time_point deadline;
int hasDeadline = 0;

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The number after a keyword when the next word is one; a word that is no number is not taken
// and is read as a keyword of its own (and, unknown, ignored). A clock may be negative, overstepped
// by the GUI's own reckoning: it is an empty one.
void takeNumber(const Words& words, std::size_t& i, long long limit, long long& value,
                int isClock = 0) {
    if (i + 1 >= words.size()) return;
    const std::string& word = words[i + 1];
    const int negative = isClock && word.size() > 1 && word[0] == '-';
    long long number = 0;
    if (!readDecimal(negative ? word.substr(1) : word, MAX_NODES, number)) return;
    ++i;
    value = negative ? 0 : std::min(number, limit);
}

GoRequest readGo(const Words& words, std::size_t first) {
    GoRequest r;
    for (std::size_t i = first; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "wtime") takeNumber(words, i, MAX_MILLISECONDS, r.time[WHITE], 1);
        if (word == "btime") takeNumber(words, i, MAX_MILLISECONDS, r.time[BLACK], 1);
        if (word == "winc") takeNumber(words, i, MAX_MILLISECONDS, r.increment[WHITE]);
        if (word == "binc") takeNumber(words, i, MAX_MILLISECONDS, r.increment[BLACK]);
        if (word == "movestogo") takeNumber(words, i, 100000, r.movesToGo);
        if (word == "movetime") takeNumber(words, i, MAX_MILLISECONDS, r.moveTime);
        if (word == "depth") takeNumber(words, i, MAX_ITERATION, r.depth);
        if (word == "nodes") takeNumber(words, i, MAX_NODES, r.nodes);
        if (word == "infinite") r.infinite = 1;
        if (word == "ponder") r.ponder = 1;
        // "searchmoves" and its moves, "mate": not supported, ignored
    }
    return r;
}

// The engine's clock for a search without a time limit. Returns the budget.
int setUnlimited() {
    timeLeft = UNLIMITED_CLOCK;
    increment = 0;
    movesToGo = 0;
    hasDeadline = 0;
    return UNLIMITED_BUDGET;
}

// The engine's clock from the request, for the side to move. Returns the budget in hundredths.
int setClock(const GoRequest& r) {
    const int side = currentPosition.sideToMove;
    if (r.moveTime >= 0) {
        // Exactly the move time: the budget is also the ceiling (a sixth of this clock), so the
        // search never extends it, and the deadline covers a first iteration that runs long.
        const int budget = int(r.moveTime / 10);
        timeLeft = float(budget) * 6.0f;
        increment = 0;
        movesToGo = 0;
        deadline = Clock::now() + std::chrono::milliseconds(r.moveTime);
        hasDeadline = 1;
        return budget;
    }
    if (r.time[side] < 0) return setUnlimited();
    // Milliseconds to hundredths; the increment in whole seconds, cut: a part of a second is not
    // counted, so the budget never spends time the increment does not bring.
    timeLeft = float(std::max(r.time[side], 0LL)) / 10.0f;
    increment = 100.0 * double(r.increment[side] / 1000);
    movesToGo = int(r.movesToGo);
    hasDeadline = 0;
    return timeBudget();
}

// The played move of a ponder search: from now on the search runs under the clock.
int onPonderhit() {
    if (!awaitingPonderhit) return 0;
    awaitingPonderhit = 0;
    if (!searchRunning) return !request.infinite;  // it finished already: its move now
    const int side = currentPosition.sideToMove;
    if (!request.infinite && (request.moveTime >= 0 || request.time[side] >= 0))
        searchUnderClock(setClock(request));
    return 0;
}

// One line that arrives while a search runs or waits to be stopped. Returns 1 when the search
// must end.
int lineDuringSearch(const std::string& line, int cut) {
    Words words = splitWords(line);
    std::size_t i = commandIndex(words);
    if (i == words.size()) return 0;
    const std::string& command = words[i];
    if (command == "isready") {
        sendLine("readyok");
        return 0;
    }
    if (command == "ponderhit") return onPonderhit();
    if (command == "debug" || command == "register") return 0;
    if (command == "quit") quitRequested = 1;
    if (command != "stop" && command != "quit") {
        // uci, setoption, ucinewgame, position, go: they need the session, after this search.
        pendingLine = line;
        pendingLineCut = cut;
        hasPendingLine = 1;
    }
    return 1;
}

// The front end's poll: every line waiting is handled, without blocking.
int pollInput() {
    while (!stopReceived && lineWaiting()) {
        std::string line;
        const int read = readLine(line, MAX_UCI_LINE);
        if (read == 0) {
            quitRequested = 1;  // the end of input is "quit"
            stopReceived = 1;
        } else if (lineDuringSearch(line, read == 2)) {
            stopReceived = 1;
        }
    }
    if (request.nodes > 0 && nodeCount >= request.nodes) limitReached = 1;
    if (hasDeadline && Clock::now() >= deadline) limitReached = 1;
    // Not before a root move is known: the first iteration leaves one within moments, and a deep
    // first iteration that gives way is followed by a shallow one that finds one.
    return (stopReceived || limitReached) && (iterationDepth > 1 || pvTable[0][0] != 0);
}

// Blocks until the search that ended by itself may say its move: "stop", or "ponderhit" for a
// ponder search.
void waitForStop() {
    std::string line;
    for (;;) {
        const int read = readLine(line, MAX_UCI_LINE);
        if (read == 0) {
            quitRequested = 1;
            return;
        }
        if (lineDuringSearch(line, read == 2)) return;
    }
}

std::string scoreText(int score) {
    std::string text;
    if (score > MATE_THRESHOLD && MATE_SCORE - score <= MAX_MATE_PLIES) {
        text = "mate ";
        text += std::to_string((MATE_SCORE - score + 1) / 2);
    } else if (score < -MATE_THRESHOLD && MATE_SCORE + score <= MAX_MATE_PLIES) {
        text = "mate ";
        text += std::to_string(-((MATE_SCORE + score) / 2));
    } else {
        text = "cp ";
        text += std::to_string(score * 100 / pieceValue[PAWN]);
    }
    return text;
}

// The principal variation from the root, as far as its moves are legal there.
std::string variationText() {
    std::string text;
    Position position = currentPosition;
    for (int i = 0; i < PV_LENGTH && pvTable[0][i] != 0; ++i) {
        const Move move = pvTable[0][i];
        if (!isLegalMove(position, move)) break;
        makeMove(position, move);
        text += ' ';
        text += moveCoordinates(move);
    }
    return text;
}

void reportThinking(const SearchReport& report) {
    // Every completed iteration, and a root move that fell outside the window; a new best move
    // within an iteration shows in the iteration's own line.
    if (report.bound == 0 && !report.completed) return;
    const long long ms = millisecondsSince(goStart);
    const long long nps = report.nodes * 1000 / std::max(ms, 1LL);
    std::string line = "info depth ";
    line += std::to_string(report.iteration);
    line += " score ";
    line += scoreText(report.score);
    if (report.bound != 0) line += report.bound > 0 ? " lowerbound" : " upperbound";
    line += " nodes ";
    line += std::to_string(report.nodes);
    line += " nps ";
    line += std::to_string(nps);
    line += " time ";
    line += std::to_string(ms);
    const std::string variation = variationText();
    if (!variation.empty()) line += " pv" + variation;
    sendLine(line);
}

void noPonderReply(const Position&, Move) {}

void sayBestMove(Move move) {
    const Position& position = currentPosition;
    if (!isLegalMove(position, move)) {
        // Not expected: the search always leaves a legal move when there is one. Never an
        // illegal answer, though.
        MoveList list;
        generateMoves(position, list);
        move = 0;
        for (int i = 0; i < list.count && move == 0; ++i)
            if (isLegalMove(position, list.entries[i].move)) move = list.entries[i].move;
    }
    std::string line = "bestmove " + moveCoordinates(move);
    if (move != 0 && pvTable[0][0] == move) {
        Position after = position;
        makeMove(after, move);
        if (isLegalMove(after, pvTable[0][1])) line += " ponder " + moveCoordinates(pvTable[0][1]);
    }
    sendLine(line);
}

}  // namespace

const FrontEnd uciFrontEnd = {reportThinking, noPonderReply, pollInput, pollInput,
                              [](Move, int) {}};

void useUciSearchFlags() {
    pondering = 0;
    ponderDone = 0;
    analyseMode = 0;
    postThinking = 1;
    xboardMode = 1;
    ponderEnabled = ponderOption;
}

void goCommand(const Words& words, std::size_t first) {
    request = readGo(words, first);
    goStart = Clock::now();
    stopReceived = 0;
    limitReached = 0;
    awaitingPonderhit = request.ponder;
    useUciSearchFlags();
    // A ponder search runs without a limit until its move is played, then under the clock.
    const int budget = request.ponder || request.infinite ? setUnlimited() : setClock(request);
    iterationLimit = int(request.depth);

    searchRunning = 1;
    const Move move = rootSearch(currentPosition, budget, gamePly);
    searchRunning = 0;
    iterationLimit = 0;
    hasDeadline = 0;

    // Only a book move comes back without a node searched.
    if (move != 0 && nodeCount == 0) infoString("mossa dal libro " + moveCoordinates(move));
    if ((request.infinite || awaitingPonderhit) && !stopReceived) waitForStop();
    awaitingPonderhit = 0;
    sayBestMove(move);
}

void resetSearchCommand() {
    request = GoRequest();
    searchRunning = 0;
    stopReceived = 0;
    limitReached = 0;
    awaitingPonderhit = 0;
    hasDeadline = 0;
}
