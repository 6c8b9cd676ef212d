#include "xboard/thinking.h"

#include <cinttypes>
#include <cstdio>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/moveText.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "system/clock.h"
#include "system/inputPolling.h"
#include "xboard/xboardState.h"

namespace {

constexpr int MAX_PRINTED_PLIES = 42;  // half-move places, the " 1. ..." place included

}  // namespace

// A root fail high or fail low is a short mark instead of a line. The lines a playing level
// searches besides the first are not shown: the search's last line is the one it plays.
int XboardFrontEnd::thinking(const SearchResult& report) {
    if (report.lineIndex > 0) return 0;
    if (report.bound != 0) {
        std::fputs(report.bound > 0 ? "++\n" : "--\n", stdout);
        std::fflush(stdout);
        return 1;
    }
    printThinking(report);
    return 1;
}

// The reply a ponder search starts from, shown as xboard's hint.
void XboardFrontEnd::ponderReply(const Position& position, Move reply) {
    if (!postThinking) return;
    char text[8];
    formatMove(position, reply, text);
    std::printf("Hint: %s\n", text);
    std::fflush(stdout);
}

// Input waiting ends a search, so the first iteration, which must leave a move to play, is not
// polled. Root moves are not shown: xboard's thinking output has no place for them.
int XboardFrontEnd::poll(const SearchResult&) {
    return inputPending(pondering) ? POLL_STOP : POLL_GO_ON;
}

SearchRequest xboardSearchRequest(XboardFrontEnd& frontEnd) {
    SearchRequest request = gameSearchRequest(analyseMode);
    request.clock = engineClock();
    request.analyse = analyseMode;
    request.useBook = bookEnabled;
    request.postThinking = postThinking;
    request.frontEnd = &frontEnd;
    return request;
}

void printThinking(const SearchResult& report) {
    // The variation starts at the search's root: after the predicted move while pondering
    Position position = report.root;
    int32_t elapsed = clockElapsed(report.start, readClock());

    std::printf("  %2i  %5i ", report.depth, report.score * 100 / pieceValue[PAWN]);
    std::printf("%7i %6" PRId64 "  ", int(elapsed), report.nodes);

    const Move* line = report.pv;
    int k = 0;
    if (position.sideToMove == BLACK && line[0] != 0) {
        std::fputs(" 1. ...", stdout);
        k = 1;
    }
    for (int i = 0; line[i] != 0 && k < MAX_PRINTED_PLIES; ++i) {
        // A move left over from another line may not even belong to this position
        Position next = position;
        if (!makeLegalMove(next, line[i])) break;
        char text[8];
        formatMove(position, line[i], text);
        position = next;
        if (k % 2 == 0) std::printf(" %i.", k / 2 + 1);
        std::printf(" %s", text);
        ++k;
    }
    std::fputs("\n", stdout);
    std::fflush(stdout);
}

int inputPending(int pondering) {
    if (pondering == 0 && analyseMode == 0 && xboardMode == 0) return 0;
    return wordWaiting();
}
