// The command interpreter: one word of input, a protocol command or a move.
#pragma once

// Acts on commandWord; a command reads its own arguments from standard input.
void interpretCommand();

// The base time of "level" in seconds: minutes, with a fraction or as minutes:seconds ("5",
// "0:30", "1.5"), or -1 when the word does not begin with a number.
double levelBaseSeconds(const char* word);
