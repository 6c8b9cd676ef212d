// Standard input goes through one buffer of the program's own, so that a poll can see what has
// already been read from the descriptor as well as what is still waiting in it. Every reader of
// standard input (the main loop, the commands' arguments, the edit and makebook dialogues) uses
// these functions and nothing else.
#pragma once

#include <cstddef>
#include <string>

// Non-blocking and consuming nothing: non-zero when a word (or the end of input) is waiting.
int wordWaiting();

// Reads the next white-space-delimited word into buffer (cut to size - 1 characters, the rest of
// the word consumed, always terminated). Returns 0 at the end of input.
int readWord(char* buffer, int size);

// Reads an optionally signed decimal integer the way a stream does: leading white space skipped,
// the number ends at the first character that cannot continue it, which stays in the input.
// Returns 0 and consumes only the white space when no digit follows, or when the value does not
// fit an int (the digits are then consumed); value is left unchanged.
int readInteger(int& value);

// As readInteger for a decimal number with an optional fraction and exponent ("750", "12.5").
int readNumber(double& value);

// Two unsigned decimal integers that stand as words of their own on the rest of the current line
// (the halfmove clock and move number of a full position text): read, and 1 returned. Otherwise
// nothing is consumed and 0 returned; a line end is never passed.
int readTwoIntegersOnLine(int& first, int& second);

// The next word as readWord would read it, left in the input (the white space before it is
// consumed). Blocks until the word is complete; 0 at the end of input.
int peekWord(char* buffer, int size);

// Line-oriented protocols (UCI): reads up to the next line end, which is consumed with the line
// and not stored, nor is a carriage return before it. At most maxLength characters are kept and
// the rest of the line is consumed. Returns 0 at the end of input (nothing left), 2 for a line
// that was cut, 1 otherwise.
int readLine(std::string& line, std::size_t maxLength);
// Non-blocking and consuming nothing: non-zero when a whole line, or the end of input, is
// waiting.
int lineWaiting();

// 1 once a read has met the end of input; the program then stops as after "quit".
int inputExhausted();

// Replaces standard input by the given text (tests and fuzzing): reads take it, then meet the
// end of input; wordWaiting and lineWaiting look only at the text.
void setInputText(const std::string& text);
// Back to the standard-input descriptor with an empty buffer (on Windows the standard-input
// handle is taken anew).
void useStandardInput();
