// Book creation: the "makebook" command turns a text file of games into an opening book.
#pragma once

#include "board/position.h"

// Distinct positions gathered before they are sorted out into a stage.
constexpr int BOOK_BUFFER_RECORDS = 300000;
// Stages of one run; reading stops when the last one is due.
constexpr int MAX_STAGE_FILES = 2000;
// Half-moves of each game that a first book keeps.
constexpr int FIRST_BOOK_DEPTH = 100;

// The whole command: asks on the console for the game file, the kind of book, its depth and its
// name, then builds the book, replaying every game from start. 0 when input ends in the middle
// of the dialogue (nothing is built, and nothing more can be asked), else 1.
int makeBook(Position start);

// The work once the answers are known: reads the games of textName, prints the progress lines and
// writes the book bookName. A first book (firstBook 1) counts only moves marked "!". The buffer
// holds bufferRecords positions (at most BOOK_BUFFER_RECORDS) and at most maxStages stages are
// made; tests make them small to force stages.
void buildBook(const Position& start, const char* textName, const char* bookName, int firstBook,
               int maxDepth, int bufferRecords, int maxStages);
