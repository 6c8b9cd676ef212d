/*
 * Gives book tests a private working directory and turns book files into records and back. SetUp
 * creates the directory and moves the process into it, so the tests can use bare file names;
 * TearDown moves back before deleting it. Expected positions come from replaying coordinate moves,
 * and their keys are looked up in the decoded entries.
 */
#include "tests/book/bookTestSupport.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/board/boardTestSupport.h"

void ScratchDirectory::SetUp() {
    directory = makeScratchDirectory("falconteBook");
    ASSERT_FALSE(directory.empty());
    std::error_code error;
    // The old directory is saved before the change; if it can't be read the string stays empty and
    // TearDown skips the move back.
    previousDirectory = std::filesystem::current_path(error).string();
    ASSERT_FALSE(error) << error.message();
    std::filesystem::current_path(directory, error);
    ASSERT_FALSE(error) << error.message();
}

void ScratchDirectory::TearDown() {
    std::error_code error;
    // Runs even when SetUp stopped halfway, hence the two emptiness tests. Leaving comes first
    // because some systems refuse to remove a directory that is in use.
    if (!previousDirectory.empty()) {
        std::filesystem::current_path(previousDirectory, error);
        EXPECT_FALSE(error) << error.message();
    }
    if (!directory.empty()) std::filesystem::remove_all(directory, error);
}

Position startingPosition() { return positionFrom(START_FIELDS); }

Position positionAfter(const std::string& moves) {
    return positionAfter(startingPosition(), moves);
}

Position positionAfter(const Position& from, const std::string& moves) {
    Position position = from;
    playMoves(position, moves);
    return position;
}

void writeFile(const std::string& name, const std::string& bytes) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr) << name;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
}

std::string readFile(const std::string& name) {
    std::string bytes;
    std::FILE* file = std::fopen(name.c_str(), "rb");
    // A missing file reads as empty; use fileExists to tell the two apart.
    if (file == nullptr) return bytes;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

int fileExists(const std::string& name) { return std::filesystem::exists(name) ? 1 : 0; }

std::vector<std::string> directoryEntries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string bookBytes(const std::vector<BookRecord>& records) {
    std::string bytes;
    for (const BookRecord& record : records) {
        unsigned char raw[BOOK_ENTRY_SIZE];
        // The fields go in as weight, reserved, key high, key low; the reserved one is 0.
        encodeBookEntry({record.weight, 0, record.key.high, record.key.low}, raw);
        bytes.append(reinterpret_cast<const char*>(raw), sizeof raw);
    }
    return bytes;
}

std::string sortedBookBytes(std::vector<BookRecord> records) {
    std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) {
        // The low half of the key decides and the high half breaks ties, the order
        // expectWellFormed demands in the book builder's tests.
        return a.key.low != b.key.low ? a.key.low < b.key.low : a.key.high < b.key.high;
    });
    return bookBytes(records);
}

std::vector<BookEntry> readBookEntries(const std::string& name) {
    std::string bytes = readFile(name);
    std::vector<BookEntry> entries;
    // The bound drops an incomplete record at the end of the file.
    for (std::size_t at = 0; at + BOOK_ENTRY_SIZE <= bytes.size(); at += BOOK_ENTRY_SIZE)
        entries.push_back(decodeBookEntry(reinterpret_cast<const unsigned char*>(&bytes[at])));
    return entries;
}

int32_t weightIn(const std::vector<BookEntry>& book, HashKey key) {
    for (const BookEntry& entry : book)
        if (entry.keyLow == key.low && entry.keyHigh == key.high) return entry.weight;
    return 0;
}
