// Placeholder so the skeleton links; replaced by the real implementation.
#include "search/rootSearch.h"

int lastDepth = 1;
int prevScore = 0;
int prevPrevScore = 0;
int ponderElapsed = 0;
Move rootSearch(Position, int, int) { return 0; }
int timeBudget() { return 0; }
