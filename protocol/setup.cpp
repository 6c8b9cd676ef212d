// Placeholder so the skeleton links; replaced by the real implementation.
#include "protocol/setup.h"

int buildPosition(Position& position, const char*, char, const char*, const char*) { position = {}; return 0; }
int setupPosition(const char*, char, const char*, const char*) { return 0; }
int positionIsConsistent(const Position&) { return 0; }
