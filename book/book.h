// Opening books: files of 16-byte records {weight, key}, sorted by key low then key high.
#pragma once

#include "board/position.h"

// The two book file names from the configuration, looked up next to the program first.
extern char startBookName[100];
extern char eliteBookName[100];

// A book move for the position (whose key must be the plain key), or 0.
Move probeBook(Position position);
