/*
 * Holds the start-up values of what a front end sets for the search, with callbacks that do
 * nothing until one is installed.
 */
#include "search/searchControl.h"

int pondering = 0;
int ponderDone = 0;
Move ponderMove = 0;
int analyseMode = 0;
int postThinking = 0;
int ponderEnabled = 1;
int xboardMode = 0;
int bookEnabled = 1;
int bookMisses = 0;

float timeLeft = 3000;
int movesToGo = 0;
double increment = 0;

int multiPv = 1;
std::vector<Move> searchMoves;
int freshIterations = 0;

std::vector<HashKey> keyHistory;

void ensureKeyHistory(int lastIndex) {
    // Grown in steps, so that a long game does not reallocate at every move.
    std::size_t wanted = std::size_t(lastIndex) + 1;
    // Asking for entry 10 of an empty history makes 611 entries; growth may move the storage, so
    // pointers into it do not survive.
    if (keyHistory.size() < wanted) keyHistory.resize(wanted + 600, HashKey{0, 0});
}

namespace {
void noThinking(const SearchReport&) {}
void noPonderReply(const Position&, Move) {}
int neverStop() { return 0; }
void noRootMove(Move, int) {}
}  // namespace

const FrontEnd silentFrontEnd = {noThinking, noPonderReply, neverStop, neverStop, noRootMove};
FrontEnd frontEnd = silentFrontEnd;
