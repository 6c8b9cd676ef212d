// Opening books: files of 16-byte records {weight, key}, sorted by key low then key high.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/position.h"

constexpr int BOOK_ENTRY_SIZE = 16;  // bytes of one record on disk

// One record as it lies on disk, every field little-endian: weight, reserved (written as 0),
// key high, key low. The order on disk is by key low, then key high, both unsigned.
struct BookEntry {
    int32_t weight;    // squared count of the position in the source games, at least 1
    int32_t reserved;  // not interpreted
    uint32_t keyHigh;
    uint32_t keyLow;
};

// The two book file names from the configuration, looked up next to the program first.
extern char startBookName[100];
extern char eliteBookName[100];

// A book move for the position (whose key must be the plain key), or 0.
Move probeBook(Position position);

// The record's 16 bytes as they go to disk, and back.
void encodeBookEntry(const BookEntry& entry, unsigned char* bytes);
BookEntry decodeBookEntry(const unsigned char* bytes);
// -1, 0 or 1 as key a sorts before, with or after key b in a book.
int compareBookKeys(HashKey a, HashKey b);

// The weight of the key in an open book of recordCount records (binary search, read straight
// from the file), or 0 when the key is not there or the file cannot be read.
int32_t lookupBookKey(std::FILE* book, int64_t recordCount, HashKey key);
// Stable insertion sort into descending score of the run first..last, both inclusive.
void sortMoves(ScoredMove* first, ScoredMove* last);
// Scores every generated move of the position by the book weight of the position it leads to
// (0 for none or an illegal move) and sorts the list by descending weight, stable. Returns the
// number of book moves, which stand first in the list; total receives the sum of their weights.
int scoreBookMoves(const Position& position, std::FILE* book, MoveList& list, int64_t& total);
// Of the first bookMoves entries of a list sorted by descending weight, the first whose running
// share of the total reaches r (0 < r < 1): each is chosen with probability weight / total.
Move chooseBookMove(const MoveList& list, int bookMoves, int64_t total, float r);
