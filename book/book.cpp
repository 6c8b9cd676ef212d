#include "book/book.h"

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "system/programFiles.h"
#include "system/randomSeed.h"

// Start-up puts the defaults of the settings (game/config.h) here, then the settings file its own.
char startBookName[100] = "Start.obk";
char eliteBookName[100] = "Elite.obk";

namespace {

uint32_t readLittleEndian(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

void writeLittleEndian(uint32_t value, unsigned char* bytes) {
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
    bytes[2] = uint8_t(value >> 16);
    bytes[3] = uint8_t(value >> 24);
}

// A trailing partial record is ignored; a file whose size cannot be told has no records.
int64_t countRecords(std::FILE* book) {
    if (std::fseek(book, 0, SEEK_END) != 0) return 0;
    long size = std::ftell(book);
    return size < 0 ? 0 : int64_t(size) / BOOK_ENTRY_SIZE;
}

}  // namespace

void encodeBookEntry(const BookEntry& entry, unsigned char* bytes) {
    writeLittleEndian(uint32_t(entry.weight), bytes);
    writeLittleEndian(uint32_t(entry.reserved), bytes + 4);
    writeLittleEndian(entry.keyHigh, bytes + 8);
    writeLittleEndian(entry.keyLow, bytes + 12);
}

BookEntry decodeBookEntry(const unsigned char* bytes) {
    return {int32_t(readLittleEndian(bytes)), int32_t(readLittleEndian(bytes + 4)),
            readLittleEndian(bytes + 8), readLittleEndian(bytes + 12)};
}

int compareBookKeys(HashKey a, HashKey b) {
    if (a.low != b.low) return a.low < b.low ? -1 : 1;
    if (a.high != b.high) return a.high < b.high ? -1 : 1;
    return 0;
}

int32_t lookupBookKey(std::FILE* book, int64_t recordCount, HashKey key) {
    int64_t first = 0;
    int64_t last = recordCount - 1;
    while (first <= last) {
        int64_t middle = first + (last - first) / 2;
        unsigned char bytes[BOOK_ENTRY_SIZE];
        // An unreadable record ends the search as a miss: a damaged book must not stop the game.
        if (std::fseek(book, long(middle * BOOK_ENTRY_SIZE), SEEK_SET) != 0) return 0;
        if (std::fread(bytes, 1, sizeof bytes, book) != sizeof bytes) return 0;
        BookEntry entry = decodeBookEntry(bytes);
        int order = compareBookKeys({entry.keyLow, entry.keyHigh}, key);
        if (order == 0) return entry.weight;
        if (order < 0)
            first = middle + 1;
        else
            last = middle - 1;
    }
    return 0;
}

int scoreBookMoves(const Position& position, std::FILE* book, MoveList& list, int64_t& total) {
    generateMoves(position, list);
    int64_t recordCount = countRecords(book);
    int bookMoves = 0;
    total = 0;
    for (int i = 0; i < list.count; ++i) {
        ScoredMove& entry = list.entries[i];
        entry.score = 0;
        if (recordCount == 0) continue;
        Position next = position;
        if (!makeMove(next, entry.move)) continue;
        int32_t weight = lookupBookKey(book, recordCount, next.key);
        // Weights below 1 come only from a damaged book; they would break the proportional
        // choice (a total of 0, or shares that never reach the draw), so such a record is no move.
        if (weight < 1) continue;
        entry.score = weight;
        ++bookMoves;
        total += weight;  // 64 bits: many large weights would overflow 32
    }
    if (list.count > 1) sortMoves(&list.entries[0], &list.entries[list.count - 1]);
    return bookMoves;
}

void sortMoves(ScoredMove* first, ScoredMove* last) {
    if (last <= first) return;
    for (ScoredMove* current = first + 1; current <= last; ++current) {
        ScoredMove taken = *current;
        ScoredMove* slot = current;
        while (slot > first && (slot - 1)->score < taken.score) {
            *slot = *(slot - 1);
            --slot;
        }
        *slot = taken;
    }
}

Move chooseBookMove(const MoveList& list, int bookMoves, int64_t total, float r) {
    if (bookMoves <= 0 || total <= 0) return 0;
    int64_t sum = 0;
    for (int i = 0; i < bookMoves; ++i) {
        sum += list.entries[i].score;
        if (float(sum) / float(total) >= r) return list.entries[i].move;
    }
    return list.entries[bookMoves - 1].move;  // the last share is 1, so only for r >= 1
}

Move probeBook(Position position) {
    for (const char* name : {startBookName, eliteBookName}) {
        // As the settings file: beside the program as named, beside the program it resolves to,
        // then in the current directory.
        std::FILE* book = openBesideProgram(name, "rb");
        if (book == nullptr) continue;  // a missing book is silently skipped
        MoveList list;
        int64_t total = 0;
        int bookMoves = scoreBookMoves(position, book, list, total);
        std::fclose(book);
        if (bookMoves > 0) {
            float r = float(randomUniform(randomSeed));
            return chooseBookMove(list, bookMoves, total, r);
        }
    }
    return 0;
}
