/*
 * Turns a rating into search limits by interpolating a table of measured points, then picks which
 * of the finished root lines that level plays. The two steps share only the PlayingLevel value:
 * its lines, spread and maxLoss shape the choice made once the search has returned its scored
 * lines.
 */
#include "search/playingLevel.h"

#include <cmath>
#include <iterator>

namespace {

// The measured points of the scale, from the lowest level up; between two points the node limit
// goes geometrically and the rest linearly. A pawn is 200 units.
struct LevelPoint {
    int elo;
    PlayingLevel level;
};
// Ratings must strictly ascend, and nodes must stay above 0 because the interpolation divides by
// them.
constexpr LevelPoint levelPoints[] = {
    {MIN_LEVEL_ELO, {.nodes = 40, .depth = 1, .lines = 8, .spread = 1100, .maxLoss = 1100}},
    {600, {.nodes = 80, .depth = 1, .lines = 4, .spread = 500, .maxLoss = 800}},
    {800, {.nodes = 300, .depth = 2, .lines = 4, .spread = 320, .maxLoss = 600}},
    {1000, {.nodes = 800, .depth = 3, .lines = 4, .spread = 260, .maxLoss = 500}},
    {1200, {.nodes = 1700, .depth = 0, .lines = 4, .spread = 190, .maxLoss = 400}},
    {1400, {.nodes = 8000, .depth = 0, .lines = 4, .spread = 115, .maxLoss = 280}},
    {1600, {.nodes = 65000, .depth = 0, .lines = 3, .spread = 40, .maxLoss = 140}},
    {1800, {.nodes = 400000, .depth = 0, .lines = 2, .spread = 10, .maxLoss = 60}},
    {MAX_LEVEL_ELO, {.nodes = 600000, .depth = 0, .lines = 2, .spread = 4, .maxLoss = 40}},
};

int between(int low, int high, double t) { return int(std::lround(low + (high - low) * t)); }

int isMate(int score) { return score > MATE_THRESHOLD; }
int isMated(int score) { return score < -MATE_THRESHOLD; }

}  // namespace

PlayingLevel playingLevel(int elo) {
    // Tested before the lower clamp, or a rating of 0 would get the weakest level instead of full
    // strength.
    if (elo <= 0 || elo >= MAX_LEVEL_ELO)
        return {.nodes = 0, .depth = 0, .lines = 1, .spread = 0, .maxLoss = 0};
    if (elo <= levelPoints[0].elo) return levelPoints[0].level;
    // Ends with a.elo < elo <= b.elo, so t lies in (0, 1] and a rating on a point gets that
    // point's values.
    std::size_t upper = 1;
    while (upper + 1 < std::size(levelPoints) && levelPoints[upper].elo < elo) ++upper;
    const LevelPoint& a = levelPoints[upper - 1];
    const LevelPoint& b = levelPoints[upper];
    const double t = double(elo - a.elo) / double(b.elo - a.elo);
    PlayingLevel level;
    // For 1500, t is 0.5 between 8000 and 65000 nodes, giving 22804, where a linear step would
    // give 36500.
    level.nodes = int64_t(std::llround(double(a.level.nodes) *
                                       std::pow(double(b.level.nodes) / double(a.level.nodes), t)));
    // A depth limit holds up to the last point that has one, and grows by whole plies to it.
    level.depth = b.level.depth == 0 ? 0 : between(a.level.depth, b.level.depth, t);
    level.lines = t < 0.5 ? a.level.lines : b.level.lines;
    level.spread = between(a.level.spread, b.level.spread, t);
    level.maxLoss = between(a.level.maxLoss, b.level.maxLoss, t);
    return level;
}

int chooseLevelLine(const PvLine* lines, int count, const PlayingLevel& level, double (*random)()) {
    if (count <= 1) return 0;
    const int best = lines[0].score;
    if (isMate(best) || isMated(best)) return 0;
    int chosen = 0;
    double chosenValue = 0;
    for (int i = 0; i < count; ++i) {
        const int score = lines[i].score;
        if (isMated(score) || best - score > level.maxLoss) continue;
        const double value = score + level.spread * random();
        if (i == 0 || value > chosenValue) {
            chosen = i;
            chosenValue = value;
        }
    }
    return chosen;
}
