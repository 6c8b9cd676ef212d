// The program's run: start-up in its fixed order, then the main loop's passes.
#pragma once

// Start-up in its fixed order: tables, configuration, random seed, command line, banner, the
// initial position. argv[0] is the program path.
void startUp(int argc, char** argv);
// One pass of the main loop: hint, ponder, analysis, then the engine's move or one word of input.
void mainLoopPass();
// Passes until "quit" or the end of input, then the hash tables are released.
void runMainLoop();
