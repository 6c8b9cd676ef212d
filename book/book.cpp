// Placeholder so the skeleton links; replaced by the real implementation.
#include "book/book.h"

char startBookName[100] = "Start.obk";
char eliteBookName[100] = "Elite.obk";
Move probeBook(Position) { return 0; }
