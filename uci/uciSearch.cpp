// "go": the engine's own search of the game's position under the limits the GUI sets, its info
// lines, and its end with "bestmove". While it runs, the search polls this front end between
// nodes: "isready" is answered and "ponderhit" acted on without stopping it; "stop", "quit" and
// any command that needs the session end it. The poll also prints a progress line every second.
#include "uci/uciSearch.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "search/hashTables.h"
#include "search/searchThreads.h"
#include "search/tableLines.h"
#include "system/inputPolling.h"

namespace {

using Clock = std::chrono::steady_clock;

// A search without a clock has the limits of the engine's analysis and of the probe's fixed-depth
// search (UNLIMITED_BUDGET, UNLIMITED_CLOCK), so that "go depth" searches exactly as that does.
constexpr long long MAX_MILLISECONDS = 1000000000LL;  // about 11 days; more is the same
constexpr long long MAX_NODES = 1000000000000000LL;
constexpr int MAX_MATE_PLIES = 200;  // beyond it a score near the mate range is no mate
// A search that has run this long shows its root moves and every new best move as they come; a
// shorter one would only flood the GUI. Progress lines come once a second.
constexpr long long LIVE_OUTPUT_MS = 1000;
constexpr long long PROGRESS_INTERVAL_MS = 1000;

struct GoRequest {
    long long time[2] = {-1, -1};  // [BLACK] btime, [WHITE] wtime, in ms; -1 when not given
    long long increment[2] = {0, 0};
    long long movesToGo = 0;
    long long moveTime = -1;
    long long depth = 0;
    long long nodes = 0;
    long long mate = 0;  // moves; 0 = none
    int infinite = 0;
    int ponder = 0;
    int hasSearchMoves = 0;
    std::vector<Move> searchMoves;  // the legal ones named after "searchmoves"
};

// The state of one "go", from its line to its "bestmove", and the front end of its search; a new
// go starts from a fresh one.
struct GoState final : FrontEnd {
    UciSession* session = nullptr;
    GoRequest request;
    int searchRunning = 0;
    int stopReceived = 0;       // "stop", "quit", or a command that needs the session
    int awaitingPonderhit = 0;  // a "go ponder" search not yet told that its move was played
    int movePlayed = 0;         // "ponderhit" read while the search runs, not yet told to it
    Clock::time_point goStart;
    long long nextProgress = PROGRESS_INTERVAL_MS;  // ms after goStart when the next progress
                                                    // line is due
    // The GUI ends this search itself ("stop", or "ponderhit" then the clock): a command that
    // needs the session ends it quietly instead, without a move the GUI did not ask for.
    int endsByStop = 0;
    int quietEnd = 0;

    void budgetSet(int hundredths) override;
    int thinking(const SearchResult& report) override;
    int poll(const SearchResult& progress) override;
    int pollInFirstIteration(const SearchResult& progress) override { return poll(progress); }
    void rootMove(const SearchResult& progress, Move move, int number) override;
};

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

int isGoKeyword(const std::string& word) {
    for (const char* keyword : {"wtime", "btime", "winc", "binc", "movestogo", "movetime", "depth",
                                "nodes", "mate", "infinite", "ponder", "searchmoves"})
        if (word == keyword) return 1;
    return 0;
}

// The moves after "searchmoves", up to the next keyword: the legal ones are kept, each other one
// is named and left out.
void takeSearchMoves(const Words& words, std::size_t& i, GoRequest& r) {
    r.hasSearchMoves = 1;
    for (; i + 1 < words.size() && !isGoKeyword(words[i + 1]); ++i) {
        const Move move = readUciMove(currentPosition, words[i + 1]);
        if (move == 0)
            infoString("searchmoves: mossa illegale o illeggibile \"" + words[i + 1] +
                       "\", esclusa");
        else if (std::find(r.searchMoves.begin(), r.searchMoves.end(), move) == r.searchMoves.end())
            r.searchMoves.push_back(move);
    }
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
        if (word == "mate") takeNumber(words, i, MAX_MATE_PLIES / 2, r.mate);
        if (word == "infinite") r.infinite = 1;
        if (word == "ponder") r.ponder = 1;
        if (word == "searchmoves") takeSearchMoves(words, i, r);
    }
    if (r.hasSearchMoves && r.searchMoves.empty())
        infoString("searchmoves senza mosse legali: si cercano tutte");
    return r;
}

// The engine's clock as the GUI gave it, for the side to move, in hundredths (a tenth of a second
// counts as what it is); none for "infinite" or when the GUI gave none for that side. A GUI drives
// the game, and the ponder option spreads the clock less.
SearchClock gameClock(const GoRequest& r, const UciOptions& options) {
    SearchClock clock;
    clock.ponderEnabled = options.ponder;
    clock.guiReserve = 1;
    const int side = currentPosition.sideToMove;
    if (r.infinite) return clock;
    if (r.moveTime >= 0) {
        clock.moveTime = r.moveTime;
        return clock;
    }
    if (r.time[side] < 0) return clock;
    clock.timeLeft = float(std::max(r.time[side], 0LL)) / 10.0f;
    clock.increment = double(r.increment[side]) / 10.0;
    clock.movesToGo = int(r.movesToGo);
    return clock;
}

// The played move of a ponder search: the search, told at its next poll, runs under the clock
// from then on.
int onPonderhit(GoState& go) {
    if (!go.awaitingPonderhit) return 0;
    go.awaitingPonderhit = 0;
    if (!go.searchRunning) return !go.request.infinite;  // it finished already: its move now
    go.movePlayed = 1;
    return 0;
}

// One line that arrives while a search runs or waits to be stopped. Returns 1 when the search
// must end.
int lineDuringSearch(GoState& go, const std::string& line) {
    UciSession& session = *go.session;
    Words words = splitWords(line);
    std::size_t i = commandIndex(words);
    if (i == words.size()) return 0;
    const std::string& command = words[i];
    if (command == "isready") {
        sendLine("readyok");
        return 0;
    }
    if (command == "ponderhit") return onPonderhit(go);
    if (command == "debug") {
        debugCommand(words, i + 1, session.debugMode);
        return 0;
    }
    if (command == "register") return 0;
    if (command == "quit") session.quitRequested = 1;
    if (command != "stop" && command != "quit") {
        // uci, setoption, ucinewgame, position, go: they need the session, after this search.
        session.pendingLine = line;
        session.hasPendingLine = 1;
        if (go.endsByStop || go.awaitingPonderhit) go.quietEnd = 1;
    }
    return 1;
}

std::string speedText(long long ms, int64_t nodes) {
    const long long nps = nodes * 1000 / std::max(ms, 1LL);
    return " nodes " + std::to_string(nodes) + " nps " + std::to_string(nps) + " hashfull " +
           std::to_string(hashTableUse());
}

// "info depth D seldepth S nodes N nps N hashfull H time T": how far a long iteration has got.
void sendProgress(const SearchResult& progress, long long ms) {
    sendLine("info depth " + std::to_string(progress.depth) + " seldepth " +
             std::to_string(progress.selDepth) + speedText(ms, progress.nodes) + " time " +
             std::to_string(ms));
}

// The front end's poll: every line waiting is handled, without blocking.
int pollInput(GoState& go, const SearchResult& progress) {
    while (!go.stopReceived && lineWaiting()) {
        std::string line;
        const int read = takeUciLine(line);
        if (read == 0) {
            go.session->quitRequested = 1;  // the end of input is "quit"
            go.stopReceived = 1;
        } else if (read == 1 && lineDuringSearch(go, line)) {
            go.stopReceived = 1;
        }
    }
    const long long ms = millisecondsSince(go.goStart);
    if (ms >= go.nextProgress) {
        sendProgress(progress, ms);
        go.nextProgress = (ms / PROGRESS_INTERVAL_MS + 1) * PROGRESS_INTERVAL_MS;
    }
    // Not before a root move is known: the first iteration leaves one within moments, and a deep
    // first iteration that gives way is followed by a shallow one that finds one.
    int polled = POLL_GO_ON;
    if (go.movePlayed) polled |= POLL_MOVE_PLAYED;
    go.movePlayed = 0;
    if (go.stopReceived && (progress.depth > 1 || progress.move != 0)) polled |= POLL_STOP;
    return polled;
}

// Blocks until the search that ended by itself may say its move: "stop", or "ponderhit" for a
// ponder search.
void waitForStop(GoState& go) {
    std::string line;
    for (;;) {
        const int read = takeUciLine(line);
        if (read == 0) {
            go.session->quitRequested = 1;
            return;
        }
        if (read == 1 && lineDuringSearch(go, line)) return;
    }
}

// "cp X" or "mate N", then "lowerbound" or "upperbound" for a bound.
std::string scoreText(ShownScore shown) {
    const int score = shown.score;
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
    if (shown.bound != 0) text += shown.bound > 0 ? " lowerbound" : " upperbound";
    return text;
}

// A line of moves from the root, as far as its moves are legal there.
std::string variationText(const Move* line) {
    std::string text;
    Position position = currentPosition;
    for (int i = 0; i < PV_LENGTH && line[i] != 0; ++i) {
        const Move move = line[i];
        if (!isLegalMove(position, move)) break;
        makeMove(position, move);
        text += ' ';
        text += moveCoordinates(move);
    }
    return text;
}

// One line of the search as it stood: its iteration, selective depth and nodes, and its score as
// the search says to show it.
struct InfoLine {
    int depth;
    int selDepth;
    int64_t nodes;
    int lineNumber;
    ShownScore score;
    const Move* moves;
};

// "info depth D seldepth S multipv K score cp|mate X [lowerbound|upperbound] nodes N nps N
// hashfull H time T pv <moves>", at ms since the go. A line cut short (at a table hit) is filled
// out from the table up to its depth, as far as the table's moves are legal and lead to no
// position the line has passed through.
void sendInfoLine(const InfoLine& info, long long ms) {
    Move line[PV_LENGTH];
    std::copy(info.moves, info.moves + PV_LENGTH, line);
    line[PV_LENGTH - 1] = 0;
    extendFromTable(currentPosition, line, std::max(info.depth, 2));
    std::string text = "info depth " + std::to_string(info.depth) + " seldepth " +
                       std::to_string(std::max(info.selDepth, info.depth)) + " multipv " +
                       std::to_string(info.lineNumber) + " score " + scoreText(info.score);
    text += speedText(ms, info.nodes) + " time " + std::to_string(ms);
    const std::string variation = variationText(line);
    if (!variation.empty()) text += " pv" + variation;
    sendLine(text);
}

// A completed iteration shows all its lines; within one a root move that fell outside the window
// always shows, a new best move once the search has run long enough for it to matter (else it
// shows in the iteration's own line); a later line of a multi-line iteration shows with the
// iteration's lines.
int reportThinking(GoState& go, const SearchResult& report) {
    if (report.lineIndex > 0) return 0;
    const long long ms = millisecondsSince(go.goStart);
    if (report.completed) {
        // One time, so one speed, for all the lines of the iteration
        for (int i = 0; i < report.lineCount; ++i)
            sendInfoLine({report.depth, report.selDepth, report.nodes, i + 1, report.linesShown[i],
                          report.lines[i].moves},
                         ms);
        return 1;
    }
    if (report.bound == 0 && ms < LIVE_OUTPUT_MS) return 0;
    sendInfoLine({report.depth, report.selDepth, report.nodes, 1, report.shown, report.pv}, ms);
    return 1;
}

// Before "bestmove": the lines the search chose to end with, the move played heading them.
void sendFinalLines(GoState& go, const SearchResult& result) {
    const long long ms = millisecondsSince(go.goStart);
    for (int i = 0; i < result.finalLineCount; ++i) {
        const int source = result.finalSource[i];
        sendInfoLine(
            {i == 0 ? result.finalDepth : result.linesDepth, result.selDepth, result.nodes, i + 1,
             result.finalScores[i], source < 0 ? result.pv : result.lines[source].moves},
            ms);
    }
}

// The root moves are numbered across the iteration's lines: those of line k come after the k - 1
// moves of the lines before it.
void reportRootMove(GoState& go, const SearchResult& progress, Move move, int number) {
    if (millisecondsSince(go.goStart) < LIVE_OUTPUT_MS) return;
    sendLine("info depth " + std::to_string(progress.depth) + " currmove " + moveCoordinates(move) +
             " currmovenumber " + std::to_string(number + progress.lineIndex));
}

void GoState::budgetSet(int hundredths) {
    if (session->debugMode && hundredths != UNLIMITED_BUDGET)
        infoString("tempo per la mossa " + std::to_string(hundredths * 10LL) + " ms");
}
int GoState::thinking(const SearchResult& report) { return reportThinking(*this, report); }
int GoState::poll(const SearchResult& progress) { return pollInput(*this, progress); }
void GoState::rootMove(const SearchResult& progress, Move move, int number) {
    reportRootMove(*this, progress, move, number);
}

void sayBestMove(Move move, const SearchResult& result) {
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
    const Move reply = move == result.move ? result.ponderOn : 0;
    if (reply != 0) line += " ponder " + moveCoordinates(reply);
    sendLine(line);
#ifdef FALCONTE_TABLE_STATS
    // The diagnostics build: each thread's nodes and how it found the table
    for (int thread = 0; thread < searchThreadCount() && thread < MAX_COUNTED_THREADS; ++thread) {
        TableStats& counted = tableStats[thread];
        infoString("thread " + std::to_string(thread) + " nodes " +
                   std::to_string(gameSearch.nodesOf(thread)) + " probes " +
                   std::to_string(counted.probes) + " hits " + std::to_string(counted.hits) +
                   " foreignhits " + std::to_string(counted.foreignHits));
        counted = {};
    }
#endif
}

// The search of a position with a legal move.
SearchResult search(GoState& go, int playsGameMove) {
    const GoRequest& r = go.request;
    const UciOptions& options = go.session->options;
    SearchRequest request = gameSearchRequest(options.analyseMode);
    // A game move in analysis mode switches the books off for the game; the three misses that
    // end them count only searches that could have played from them.
    if (playsGameMove && options.analyseMode) bookEnabled = 0;
    request.useBook = playsGameMove && bookEnabled;
    request.multiPv = options.multiPv;
    request.searchMoves = r.searchMoves;
    // The previous line orders the moves of these searches but never replaces an iteration.
    request.freshIterations =
        r.depth > 0 || r.nodes > 0 || r.mate > 0 || r.hasSearchMoves || options.multiPv > 1;
    // A ponder search runs without a limit until its move is played, then under the clock.
    request.clock = gameClock(r, options);
    request.pondersUntilPlayed = r.ponder && !r.infinite;
    request.depth = int(r.depth);
    request.nodes = r.nodes;
    request.mate = int(r.mate);
    request.postThinking = 1;
    request.frontEnd = &go;
    // Analysis goes on to the shortest mate it can prove, until "stop" or the mate asked for; a
    // game move, and a search to a depth (which searches as the probe's and the benchmark's
    // fixed-depth search does), keep the rule that a mate found ends the deepening.
    request.stopAtMate = !(r.infinite || r.mate > 0 || go.endsByStop);

    go.searchRunning = 1;
    const SearchResult result = gameSearch.search(request);
    go.searchRunning = 0;
    if (result.bookMissed) noteBookMiss();

    if (result.fromBook) {
        infoString("mossa dal libro " + moveCoordinates(result.move));
    } else if (!go.quietEnd) {
        // Every search ends with an exact score and a line for the move it plays; one the GUI
        // stopped shows all its lines again, as they stand
        sendFinalLines(go, result);
    }
    return result;
}

}  // namespace

void goCommand(UciSession& session, const Words& words, std::size_t first) {
    // Its records of lines are large: off the stack
    const std::unique_ptr<GoState> state = std::make_unique<GoState>();
    GoState& go = *state;
    go.session = &session;
    go.request = readGo(words, first);
    go.goStart = Clock::now();
    go.awaitingPonderhit = go.request.ponder;
    const GoRequest& r = go.request;

    // Without a limit of its own the side to move is analysed until "stop".
    const int side = currentPosition.sideToMove;
    const int hasLimit = r.depth > 0 || r.nodes > 0 || r.moveTime >= 0 || r.time[side] >= 0;
    const int noLimit = !hasLimit && !r.infinite && !r.ponder && r.mate == 0;
    if (noLimit) infoString("nessun limite per chi muove: si analizza fino a stop");
    go.endsByStop = r.infinite || noLimit || (r.mate > 0 && !hasLimit);
    // Only a game move under a clock may come from the books.
    const int playsGameMove = (r.moveTime >= 0 || r.time[side] >= 0) && !r.infinite && !r.ponder &&
                              r.depth == 0 && r.nodes == 0 && r.mate == 0 && !r.hasSearchMoves;

    SearchResult result;
    const int status = mateStatus(currentPosition);
    if (status == NO_MATE)
        result = search(go, playsGameMove);
    else  // nothing to search: a stalemate is a draw
        sendLine(std::string("info depth 0 score ") + (status == STALEMATE ? "cp 0" : "mate 0"));

    const int untilStop = r.infinite || noLimit ||
                          (r.mate > 0 && !hasLimit && !result.mateProven) || go.awaitingPonderhit;
    if (untilStop && !go.stopReceived) waitForStop(go);
    go.awaitingPonderhit = 0;
    if (!go.quietEnd) sayBestMove(result.move, result);
}
