// Playing levels: the engine made weaker on purpose, for a person to play against. A level is a
// rating, and plays as a player of that rating would: it looks less far ahead (a node limit, and
// below club strength a depth limit too), it searches a few root lines, and it sometimes prefers
// one that its own search scores lower, by a margin that grows as the level falls. It never gives
// away more than its level's largest loss, and it never misses a mate it has seen.
#pragma once

#include <cstdint>

#include "search/searchRequest.h"

// The ratings a level can aim at. The top is the full-strength engine's measured rating at a fast
// game; a level there plays at full strength.
inline constexpr int MIN_LEVEL_ELO = 400;
inline constexpr int MAX_LEVEL_ELO = 1980;
inline constexpr int DEFAULT_LEVEL_ELO = 1500;

// How a level searches and chooses. Scores are in evaluation units.
struct PlayingLevel {
    int64_t nodes;  // the search's node limit; 0 = none (full strength)
    int depth;      // the last iteration; 0 = none
    int lines;      // root lines searched, to choose among
    int spread;     // the largest error the choice may add to a line's score
    int maxLoss;    // a line that far below the best is never chosen
};

// The level of a rating, between the table's points; a rating at or above the top (or 0) is full
// strength.
PlayingLevel playingLevel(int elo);

// The line a level plays among the completed lines, best first: each line's score plus a random
// error of up to the level's spread, the highest wins; lines losing more than maxLoss, and lines
// that lose to a mate while another does not, are left out, and a mate found is always played.
// random draws numbers in [0, 1).
int chooseLevelLine(const PvLine* lines, int count, const PlayingLevel& level, double (*random)());
