// What the parts of the UCI front end share: line and word handling, moves in coordinate
// notation, the session state and the commands.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "board/position.h"
#include "search/searchControl.h"

using Words = std::vector<std::string>;

// Lines longer than this are cut; a "position" command whose line was cut is refused.
constexpr std::size_t MAX_UCI_LINE = 100000;

Words splitWords(const std::string& line);
// Index of the line's command: the first word that is one. Words before it are ignored, as the
// protocol asks; words.size() when there is none.
std::size_t commandIndex(const Words& words);
// An unsigned decimal number of digits only; 0 (value unchanged) for anything else or a value
// above limit.
int readDecimal(const std::string& word, long long limit, long long& value);

// One line to the GUI, flushed at once.
void sendLine(const std::string& line);
// "info string " and the text: how the engine tells the GUI's user something.
void infoString(const std::string& text);

// The legal move of the position that the coordinate text names exactly, or 0.
Move findUciMove(const Position& position, const std::string& text);
// The legal move a GUI means by the text, or 0: coordinates as findUciMove reads them, also with
// the promotion letter in upper case (e7e8Q), and a king taking its own rook (e1h1) as castling
// on that side, as GUIs that speak of Chess960 write it.
Move readUciMove(const Position& position, const std::string& text);

// Session state.
extern int quitRequested;
extern int debugMode;  // "debug on": the budget of each move is told in an info string
// "debug on" or "debug off"; first is the index of the word after "debug".
void debugCommand(const Words& words, std::size_t first);
// A command that arrived while a search ran and ended it; the session runs it next.
extern std::string pendingLine;
extern int pendingLineCut;
extern int hasPendingLine;

// Options (uciOptions.cpp).
extern int ownBookOption;
extern int ponderOption;
extern int multiPvOption;      // lines a search reports, 1..MAX_MULTI_PV
extern int analyseModeOption;  // UCI_AnalyseMode: the GUI analyses, the books stay silent
void printOptions();
void setOptionCommand(const Words& words, std::size_t first);
void resetOptions();

// "position" (uciPosition.cpp); first is the index of the word after "position".
void positionCommand(const Words& words, std::size_t first, int lineCut);

// "go" (uciSearch.cpp): the search, its info lines and the best move.
void goCommand(const Words& words, std::size_t first);
// The game-control flags of a search the GUI gives: the engine's own search of the position, no
// xboard pondering or analysis, thinking always reported, the time budget of a GUI-driven game.
// Set when the session starts and again at every go, since an option may have changed them.
void useUciSearchFlags();
void resetSearchCommand();
extern const FrontEnd uciFrontEnd;
