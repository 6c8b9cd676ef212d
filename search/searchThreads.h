// The helpers of a search on several threads: each searches the main thread's root with a state
// of its own and leaves what it finds in the shared transposition table, where the main thread
// meets it. Helpers are created once (setSearchThreads) and wait between searches.
#pragma once

#include <cstdint>

#include "search/searchThread.h"

// Sets the number of threads the next searches use, 1..MAX_SEARCH_THREADS (clamped), the main
// thread included: the helpers beyond the first are created, or ended, now. Called between
// searches only.
void setSearchThreads(int count);
int searchThreadCount();
// The helpers' nodes of the running or last search, as last published: all of them, or one
// (from 1).
int64_t helperNodes();
int64_t helperNodesOf(int helper);
// Every helper back to the state of one that has never searched; their pawn caches are emptied
// before they next search.
void resetHelpers();
// The helpers start searching the main thread's root (its searchPositions[0], key history,
// iteration and root moves as set up for the search now beginning).
void startHelpers(const SearchThread& main);
// The helpers give way; returns once every one of them has stopped.
void stopHelpers();
