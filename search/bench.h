// The search benchmark: fixed-depth searches of a set of positions, each from a fresh search
// state, so that its node total is a signature of the search and evaluation. "falconte bench"
// and the probe's "bench" run the same one.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/searchConstants.h"
#include "search/searchRequest.h"

struct FixedDepthResult {
    Move move;
    int score;  // evaluation units, from the side to move's view
    int depth;  // the last completed iteration
    int64_t nodes;
    Move pv[PV_LENGTH];  // the principal variation, 0-terminated
    // The root lines of the last completed iteration, best first (one per multiPv asked).
    int lineCount;
    PvLine lines[MAX_MULTI_PV];
};

// A search by a manager of its own from a fresh search state, with the book off, no time limit,
// nothing polled, at most depth iterations and multiPv root lines.
FixedDepthResult searchToDepth(const Position& position, int depth, int multiPv = 1);

struct BenchResult {
    int64_t nodes;
    int64_t wallMs;
    int64_t cpuMs;  // processor time: on a shared machine the wall clock counts others' work too
    int64_t nps;    // from the processor time
};

// Runs the benchmark at the depth (1..64); each position's nodes go to perPosition when given.
BenchResult runBench(int depth, void (*perPosition)(int index, int64_t nodes) = nullptr);

// "falconte bench [depth]": runs the benchmark without reading the settings (a fixed signature)
// and prints, as its last line, "<nodes> nodes <nps> nps". Returns the exit code.
int benchMain(int argc, char** argv);
