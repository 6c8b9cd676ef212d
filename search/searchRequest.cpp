#include "search/searchRequest.h"

namespace {

// Time budget of a move: the clock spread over a number of moves (fewer when pondering saves
// time on the opponent's clock), the increment added whole while the clock holds six of them and
// half while it holds three, and never more than half the clock.
constexpr int SPREAD_MOVES = 40;
constexpr int SPREAD_MOVES_PONDERING = 30;
constexpr double WHOLE_INCREMENT_CLOCK = 6.0;  // increments the clock holds
constexpr double HALF_INCREMENT_CLOCK = 3.0;
constexpr float MAX_BUDGET_SHARE = 0.5f;

}  // namespace

int timeBudget(const SearchClock& clock) {
    const float timeLeft = clock.timeLeft;
    const int movesToGo = clock.movesToGo;
    const double increment = clock.increment;
    const int spread = clock.ponderEnabled ? SPREAD_MOVES_PONDERING : SPREAD_MOVES;
    if (movesToGo == 0 && !clock.guiReserve) return int(timeLeft);
    int budget;
    if (movesToGo != 0 && movesToGo < spread)
        budget = int(timeLeft / float(movesToGo + 1));
    else
        budget = int(timeLeft / float(spread));
    // The products are rounded to float as the clock is: for a whole-second increment the
    // comparisons and the bonus are exactly those of an increment counted in seconds.
    if (float(WHOLE_INCREMENT_CLOCK * increment) < timeLeft)
        budget += int(increment);
    else if (float(HALF_INCREMENT_CLOCK * increment) < timeLeft)
        budget += int(increment / 2);
    if (float(budget) > timeLeft * MAX_BUDGET_SHARE && (movesToGo != 0 || clock.guiReserve))
        budget = int(timeLeft * MAX_BUDGET_SHARE);
    return budget;
}
