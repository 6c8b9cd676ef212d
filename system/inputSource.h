// Standard input as each platform reaches it, beneath the one buffer of inputPolling.cpp: one
// file for each platform, inputPollingPosix.cpp, inputPollingWindows.cpp and
// inputPollingBrowser.cpp, of which the build takes its platform's. Only the input poll's own
// files include this; every reader of standard input uses system/inputPolling.h.
#pragma once

#include <cstddef>

// What a look at standard input found, without blocking.
enum class InputWaiting {
    NOTHING,   // nothing to read yet
    READ_NOW,  // the reader must get to read: the input cannot be asked, or has failed
    READABLE,  // bytes or the end wait, which a read takes without blocking
    TAKEN,     // what was waiting is in the buffer already
};

// The platform's part.

// Blocks until bytes or the end of input arrive, and hands them to the buffer.
void readStandardInput();
// Whether a word may be waiting, for a search that stops at the next command.
InputWaiting pollStandardInputForWord();
// Whether bytes are waiting, for a line-oriented protocol that reads only whole lines; never
// READ_NOW.
InputWaiting pollStandardInputForLine();
// Standard input to be asked afresh at the next look, as useStandardInput wants.
void forgetStandardInput();

// The buffer's part, for the platform's reads.

// Bytes read from standard input, after those not yet taken.
void appendInput(const char* bytes, std::size_t count);
// Standard input has no more bytes; what is already in the buffer is still read.
void endInput();
