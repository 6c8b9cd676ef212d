// Helpers for the book tests: a scratch directory to work in, book files written and read back,
// and the keys of positions named by the moves that lead to them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/position.h"
#include "book/book.h"

// Each test runs inside a fresh directory of its own, removed afterwards with all it holds.
class ScratchDirectory : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string path(const std::string& name) const { return directory + "/" + name; }

    std::string directory;
    std::string previousDirectory;
};

// The initial position.
Position startingPosition();
// The position after the coordinate moves (e2e4 e7e5 ...) from the given one, or from the start.
Position positionAfter(const std::string& moves);
Position positionAfter(const Position& from, const std::string& moves);

void writeFile(const std::string& name, const std::string& bytes);
std::string readFile(const std::string& name);
int fileExists(const std::string& name);
// Every entry in the directory, sorted.
std::vector<std::string> directoryEntries(const std::string& directory);

struct BookRecord {
    HashKey key;
    int32_t weight;
};
// Records as given, in the given order: tests use it to write damaged books too.
std::string bookBytes(const std::vector<BookRecord>& records);
// The same records sorted as a book is.
std::string sortedBookBytes(std::vector<BookRecord> records);
// Every whole record of the file in file order.
std::vector<BookEntry> readBookEntries(const std::string& name);
// The weight the book holds for the key; 0 when absent.
int32_t weightIn(const std::vector<BookEntry>& book, HashKey key);
