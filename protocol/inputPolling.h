// Standard input goes through one buffer of the program's own, so that a poll can see what has
// already been read from the descriptor as well as what is still waiting in it.
#pragma once

// Non-blocking and consuming nothing: non-zero when a word is waiting for the main loop.
int inputPending();

// Reads the next white-space-delimited word into buffer (cut to size - 1 characters, always
// terminated). Returns 0 at the end of input.
int readWord(char* buffer, int size);
