// The UCI front end's words: lines split into words, the commands among them, numbers, moves in
// coordinate notation, and lines to the GUI.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "board/position.h"

using Words = std::vector<std::string>;

// A line longer than this is not read: it is discarded whole, and the GUI told so.
constexpr std::size_t MAX_UCI_LINE = 100000;

// The next line of input: 1 with a whole line, 0 at the end of input, 2 for a line over
// MAX_UCI_LINE characters, which is discarded up to its end (an info string says so) and leaves
// line empty. Blocks until a line or the end of input is there.
int takeUciLine(std::string& line);

Words splitWords(const std::string& line);
// Index of the line's command: the first word that is one. Words before it are ignored, as the
// protocol asks; words.size() when there is none.
std::size_t commandIndex(const Words& words);
// An unsigned decimal number of digits only; 0 (value unchanged) for anything else or a value
// above limit.
int readDecimal(const std::string& word, long long limit, long long& value);
// The words from first to last (excluded) joined by single blanks.
std::string joinedWords(const Words& words, std::size_t first, std::size_t last);

// One line to the GUI, flushed at once.
void sendLine(const std::string& line);
// "info string " and the text: how the engine tells the GUI's user something. What the GUI sent
// and the text repeats is shown as received, its control characters escaped.
void infoString(const std::string& text);
// The text with each control character (a NUL, a tab, a carriage return, ...) written as \xHH:
// one line, all of it shown, nothing a terminal or a GUI would act on.
std::string visibleText(const std::string& text);

// The legal move of the position that the coordinate text names exactly, or 0.
Move findUciMove(const Position& position, const std::string& text);
// The legal move a GUI means by the text, or 0: coordinates as findUciMove reads them, also with
// the promotion letter in upper case (e7e8Q), and a king taking its own rook (e1h1) as castling
// on that side, as GUIs that speak of Chess960 write it.
Move readUciMove(const Position& position, const std::string& text);

// "debug on" or "debug off" into debugMode; first is the index of the word after "debug".
void debugCommand(const Words& words, std::size_t first, int& debugMode);
