// A console of the test program's own, into whose input the tests type as a user types in cmd:
// key presses, not bytes. Wine gives a program started from a shell a console that takes no
// input, so a new one is made; under Wine a working console needs a display (make windows-test
// runs the tests under Xvfb).
#pragma once

#include <windows.h>

#include <string>

// The input of the test program's console, made on first use; nullptr when none can be had.
// A program started with "CONIN$" as its standard input (PipedProgram) shares it.
HANDLE consoleInput();

// Types the text into the console key by key, a press and a release of each key, '\r' being
// the Enter key; false when the console refuses the keys.
bool typeKeys(HANDLE console, const std::string& text);
