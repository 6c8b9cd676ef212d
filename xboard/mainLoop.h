// The xboard/console program's run: the banner, then the main loop's passes.
#pragma once

// The console's greeting, printed before the first word is read unless an interface drives the
// program.
void printBanner();
// One pass of the main loop: hint, ponder, analysis, then the engine's move or one word of input.
void mainLoopPass();
// Runs passes until "quit" or the end of input; the hash tables are released at the end.
void runMainLoop();
