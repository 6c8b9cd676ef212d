#include "book/makeBook.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/makeMove.h"
#include "board/moveText.h"
#include "book/book.h"
#include "system/inputPolling.h"
#include "system/words.h"

#ifdef _WIN32
// After the program's own headers, so that the system's macros cannot reach them.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

// ---------------------------------------------------------------------------------------------
// The game file, read word by word through a block buffer of its own, so that the offset of the
// end of every word (for the progress lines) is known without asking the stream.

constexpr std::size_t TEXT_BLOCK_BYTES = 1 << 16;
// How a word is read depends only on its first few characters and its last one, so longer words
// keep their first characters and their last: any length is read in bounded memory.
constexpr std::size_t WORD_KEPT_CHARACTERS = 256;

struct GameText {
    std::FILE* file;
    std::vector<unsigned char> block;
    std::size_t fill;  // bytes in block
    std::size_t next;  // the next unread byte of block
    int64_t offset;    // bytes of the file consumed so far
};

// -1 at the end of the file (a read error counts as the end).
inline int peekByte(GameText& text) {
    if (text.next == text.fill) {
        text.fill = std::fread(text.block.data(), 1, text.block.size(), text.file);
        text.next = 0;
        if (text.fill == 0) return -1;
    }
    return text.block[text.next];
}

inline void takeByte(GameText& text) {
    ++text.next;
    ++text.offset;
}

// Reads the next run of non-blank characters, leaving the blank after it unread. The word is
// what a C string of the run holds, so it ends at a NUL byte. 0 at the end of the file.
int readGameWord(GameText& text, std::string& word) {
    word.clear();
    int c;
    while ((c = peekByte(text)) != -1 && isBlank(c)) takeByte(text);
    if (c == -1) return 0;
    int sawNul = 0;
    int overflowed = 0;
    char lastCharacter = 0;
    while ((c = peekByte(text)) != -1 && !isBlank(c)) {
        takeByte(text);
        if (sawNul) continue;
        if (c == 0) {
            sawNul = 1;
        } else if (word.size() < WORD_KEPT_CHARACTERS) {
            word.push_back(char(c));
        } else {
            overflowed = 1;
            lastCharacter = char(c);
        }
    }
    if (overflowed) word.back() = lastCharacter;
    return 1;
}

// Skips up to and including the next line end.
void skipRestOfLine(GameText& text) {
    int c;
    while ((c = peekByte(text)) != -1) {
        takeByte(text);
        if (c == '\n') return;
    }
}

// ---------------------------------------------------------------------------------------------
// The position buffer: distinct positions in the order of their first occurrence, with the sum
// of their move weights. An index (open addressing, at most half full) finds a key's record at
// once; the slot it gives is the one a scan from the front would find.

struct CountRecord {
    HashKey key;
    int64_t count;
};

struct PositionBuffer {
    CountRecord* records;  // capacity records, filled from the front
    int32_t capacity;
    int32_t used;
    int32_t* index;      // record number + 1 for each key, 0 = free slot
    uint32_t indexMask;  // index size - 1, a power of two
};

inline uint32_t indexSlot(HashKey key, uint32_t mask) {
    // Zobrist halves are random already; mixing both spreads keys that share a low half.
    return (key.low ^ (key.high * 0x9E3779B1u)) & mask;
}

// The record number the position now occupies.
int32_t recordPosition(PositionBuffer& buffer, HashKey key, int weight) {
    uint32_t slot = indexSlot(key, buffer.indexMask);
    for (;;) {
        int32_t stored = buffer.index[slot];
        if (stored == 0) {
            int32_t number = buffer.used++;
            buffer.records[number] = {key, weight};
            buffer.index[slot] = number + 1;
            return number;
        }
        CountRecord& record = buffer.records[stored - 1];
        if (record.key == key) {
            record.count += weight;
            return stored - 1;
        }
        slot = (slot + 1) & buffer.indexMask;
    }
}

void emptyBuffer(PositionBuffer& buffer) {
    buffer.used = 0;
    std::memset(buffer.index, 0, (std::size_t(buffer.indexMask) + 1) * sizeof(int32_t));
}

// ---------------------------------------------------------------------------------------------
// Stages: every full buffer, sorted by key, goes to one anonymous temporary file that holds all
// stages one after another. Nothing is created under any name, so no file of the user's can be
// touched, and the system removes the file even if the program is killed.

constexpr int64_t MERGE_CHUNK_RECORDS = 256;  // records read at once from each stage

struct StageRun {
    int64_t firstRecord;  // position in the temporary file, in records
    int64_t recordCount;
};

struct StageStore {
    std::FILE* file;  // created with the first stage
    int broken;       // a write failed: later stages are dropped, earlier ones stay whole
    int stageCount;   // stages made, dropped ones included
    int64_t recordsStored;
    std::vector<StageRun> runs;
};

// A count above the largest 32-bit weight squares to the clamped weight anyway, so saturating
// it here changes no book.
inline int32_t stageWeight(int64_t count) { return count > INT32_MAX ? INT32_MAX : int32_t(count); }

// The buffer's records as one run sorted by key, the buffer emptied.
std::vector<BookEntry> takeSortedRun(PositionBuffer& buffer) {
    std::sort(buffer.records, buffer.records + buffer.used,
              [](const CountRecord& a, const CountRecord& b) {
                  return compareBookKeys(a.key, b.key) < 0;
              });
    std::vector<BookEntry> run(std::size_t(buffer.used));
    for (int32_t i = 0; i < buffer.used; ++i) {
        const CountRecord& record = buffer.records[i];
        run[std::size_t(i)] = {stageWeight(record.count), 0, record.key.high, record.key.low};
    }
    emptyBuffer(buffer);
    return run;
}

// The stages' temporary file, binary, removed by the system when it is closed or the program
// ends. On Windows the C library's tmpfile() makes it in the root of the drive, where a user
// may not write, so it goes to the user's temporary folder there.
std::FILE* createStageFile() {
#ifdef _WIN32
    char folder[MAX_PATH + 1];
    char name[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameA(folder, "fal", 0, name) == 0)
        return nullptr;
    HANDLE handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteFileA(name);
        return nullptr;
    }
    int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(descriptor, "w+b");
    if (file == nullptr) _close(descriptor);
    return file;
#else
    return std::tmpfile();
#endif
}

// Offsets in the stage file pass 2 GB for large collections, beyond the 32-bit long of Windows.
int seekStageFile(std::FILE* file, int64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, offset, SEEK_SET);
#else
    return std::fseek(file, long(offset), SEEK_SET);
#endif
}

// A full buffer goes to the temporary file as a stage.
void writeStage(PositionBuffer& buffer, StageStore& store) {
    std::vector<BookEntry> run = takeSortedRun(buffer);
    ++store.stageCount;
    if (!store.broken && store.file == nullptr) {
        store.file = createStageFile();
        if (store.file == nullptr) store.broken = 1;
    }
    if (store.broken) return;
    std::vector<unsigned char> bytes(run.size() * BOOK_ENTRY_SIZE);
    for (std::size_t i = 0; i < run.size(); ++i)
        encodeBookEntry(run[i], &bytes[i * BOOK_ENTRY_SIZE]);
    // Writing always appends: the merge only reads once every stage is written.
    if (std::fseek(store.file, 0, SEEK_END) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), store.file) != bytes.size() ||
        std::fflush(store.file) != 0) {
        store.broken = 1;
        return;
    }
    store.runs.push_back({store.recordsStored, int64_t(run.size())});
    store.recordsStored += int64_t(run.size());
}

struct StageCursor {
    int64_t nextRecord;  // the next record of the run still in the file
    int64_t endRecord;
    std::vector<BookEntry> chunk;
    std::size_t at;  // the head within chunk
};

// Moves the cursor to the run's next record; 0 when the run is exhausted or cannot be read.
int advanceStage(std::FILE* file, StageCursor& cursor) {
    if (cursor.at + 1 < cursor.chunk.size()) {
        ++cursor.at;
        return 1;
    }
    cursor.chunk.clear();
    cursor.at = 0;
    int64_t wanted = std::min(MERGE_CHUNK_RECORDS, cursor.endRecord - cursor.nextRecord);
    if (wanted <= 0) return 0;
    unsigned char bytes[MERGE_CHUNK_RECORDS * BOOK_ENTRY_SIZE];
    if (seekStageFile(file, cursor.nextRecord * BOOK_ENTRY_SIZE) != 0) return 0;
    std::size_t got = std::fread(bytes, BOOK_ENTRY_SIZE, std::size_t(wanted), file);
    if (got == 0) return 0;
    for (std::size_t i = 0; i < got; ++i)
        cursor.chunk.push_back(decodeBookEntry(&bytes[i * BOOK_ENTRY_SIZE]));
    cursor.nextRecord += int64_t(got);
    if (got < std::size_t(wanted)) cursor.endRecord = cursor.nextRecord;  // the rest is unreadable
    return 1;
}

// The book weight of a position counted count times: the square, clamped to the largest 32-bit
// weight above 46340 so that it never wraps to a negative weight.
inline int32_t squaredWeight(int64_t count) {
    return count > 46340 ? INT32_MAX : int32_t(count * count);
}

struct MergeHead {
    HashKey key;
    int stage;
};

// Heap order: the smallest key on top, the lower stage number first on equal keys.
inline bool mergeAfter(const MergeHead& a, const MergeHead& b) {
    int order = compareBookKeys(a.key, b.key);
    return order != 0 ? order > 0 : a.stage > b.stage;
}

void flushBookBytes(std::FILE* book, std::vector<unsigned char>& pending) {
    if (book != nullptr && !pending.empty()) std::fwrite(pending.data(), 1, pending.size(), book);
    pending.clear();
}

// Merges the stages into the book: every position once, in key order, with the square of its
// total count; positions whose total is 0 (only unmarked moves of a first book) are left out.
// The last stage never leaves memory: a collection that fits one buffer needs no disk, and
// only the earlier stages depend on the temporary file.
void mergeStages(StageStore& store, std::vector<BookEntry> lastStage, std::FILE* book) {
    std::vector<StageCursor> cursors(store.runs.size() + 1);
    std::vector<MergeHead> heap;
    for (std::size_t s = 0; s < store.runs.size(); ++s) {
        StageCursor& cursor = cursors[s];
        cursor.nextRecord = store.runs[s].firstRecord;
        cursor.endRecord = store.runs[s].firstRecord + store.runs[s].recordCount;
        cursor.at = 0;
        if (advanceStage(store.file, cursor)) {
            const BookEntry& head = cursor.chunk[0];
            heap.push_back({{head.keyLow, head.keyHigh}, int(s)});
        }
    }
    StageCursor& last = cursors.back();
    last.nextRecord = 0;  // nothing of it in the file
    last.endRecord = 0;
    last.chunk = std::move(lastStage);
    last.at = 0;
    if (!last.chunk.empty())
        heap.push_back({{last.chunk[0].keyLow, last.chunk[0].keyHigh}, int(cursors.size() - 1)});
    std::make_heap(heap.begin(), heap.end(), mergeAfter);

    std::vector<unsigned char> pending;
    auto takeHead = [&](int64_t& total) {
        std::pop_heap(heap.begin(), heap.end(), mergeAfter);
        MergeHead head = heap.back();
        heap.pop_back();
        StageCursor& cursor = cursors[std::size_t(head.stage)];
        total += cursor.chunk[cursor.at].weight;
        if (advanceStage(store.file, cursor)) {
            const BookEntry& next = cursor.chunk[cursor.at];
            heap.push_back({{next.keyLow, next.keyHigh}, head.stage});
            std::push_heap(heap.begin(), heap.end(), mergeAfter);
        }
        return head.key;
    };
    while (!heap.empty()) {
        int64_t total = 0;
        HashKey key = takeHead(total);
        // A run holds each key once, so equal heads come only from other stages.
        while (!heap.empty() && heap.front().key == key) takeHead(total);
        if (total < 1) continue;
        unsigned char bytes[BOOK_ENTRY_SIZE];
        encodeBookEntry({squaredWeight(total), 0, key.high, key.low}, bytes);
        pending.insert(pending.end(), bytes, bytes + BOOK_ENTRY_SIZE);
        if (pending.size() >= 4096 * BOOK_ENTRY_SIZE) flushBookBytes(book, pending);
    }
    flushBookBytes(book, pending);
}

// ---------------------------------------------------------------------------------------------
// The dialogue.

constexpr int ANSWER_SIZE = 4096;  // longer answers are cut: file names this long do not exist

// Flushes the prompt, then reads one word; 0 at the end of input.
int ask(const char* prompt, char* answer) {
    std::fputs(prompt, stdout);
    std::fflush(stdout);
    return readWord(answer, ANSWER_SIZE);
}

// The leading signed integer of the text, clamped to the int range. 0 when it has none.
int readDepth(const char* text, int& depth) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text) return 0;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    depth = int(value);
    return 1;
}

// The four answers; 0 when input ends before they are all given.
int readAnswers(char* textName, int& firstBook, int& maxDepth, char* bookName) {
    if (!ask(" Inserire il nome del file di testo : ", textName)) return 0;
    // The answer is a word of which the first character counts, so that "si" is a yes and its
    // "i" does not become the book's name.
    std::vector<char> answer(ANSWER_SIZE);
    if (!ask(" Si tratta del primo libro ? (s/n): ", answer.data())) return 0;
    firstBook = answer[0] == 's';
    if (firstBook) {
        maxDepth = FIRST_BOOK_DEPTH;
    } else {
        // A depth that is no number is asked again rather than guessed.
        do {
            if (!ask(" Inserire la profondit\xE0 max del libro da creare: ", answer.data()))
                return 0;
        } while (!readDepth(answer.data(), maxDepth));
    }
    return ask(" Inserire il nome del Libro da creare: ", bookName);
}

}  // namespace

void buildBook(const Position& start, const char* textName, const char* bookName, int firstBook,
               int maxDepth, int bufferRecords, int maxStages) {
    bufferRecords = std::clamp(bufferRecords, 1, BOOK_BUFFER_RECORDS);
    if (maxStages < 1) maxStages = 1;

    GameText text = {std::fopen(textName, "rb"), {}, 0, 0, 0};
    if (text.file == nullptr) {
        std::fputs("File non trovato !\n", stdout);
        return;
    }
    int64_t textSize = -1;
    if (std::fseek(text.file, 0, SEEK_END) == 0) textSize = std::ftell(text.file);
    std::rewind(text.file);
    text.block.resize(TEXT_BLOCK_BYTES);

    PositionBuffer buffer = {};
    buffer.capacity = bufferRecords;
    uint32_t indexSize = 2;
    while (indexSize < 2 * uint32_t(bufferRecords)) indexSize *= 2;
    buffer.indexMask = indexSize - 1;
    buffer.records =
        static_cast<CountRecord*>(std::calloc(std::size_t(bufferRecords), sizeof(CountRecord)));
    buffer.index = static_cast<int32_t*>(std::calloc(indexSize, sizeof(int32_t)));
    if (buffer.records == nullptr || buffer.index == nullptr) {
        std::free(buffer.records);
        std::free(buffer.index);
        std::fclose(text.file);
        return;
    }
    StageStore store = {nullptr, 0, 0, 0, {}};

    // Reading the games. Moves before the first "[" or "#" line are replayed from the start
    // position too, so that a bare list of moves makes a book.
    Position game = start;
    int64_t halfMoves = 0;  // 64 bits: a depth near INT_MAX must not make it wrap
    std::string word;
    while (readGameWord(text, word)) {
        // Move numbers glued to a move
        for (std::size_t i = 1; i <= 4 && i + 1 < word.size(); ++i) {
            if (word[i] == '.') {
                word.erase(0, i + 1);
                break;
            }
        }
        char first = word.empty() ? '\0' : word[0];
        if (first == '[' || first == '#') {
            skipRestOfLine(text);
            game = start;
            halfMoves = 0;
            continue;
        }
        if (first >= '1' && first <= '9') continue;

        // Depth
        if (++halfMoves > maxDepth) continue;

        // The first book's "!" rule
        int weight = 1;
        if (firstBook) {
            if (!word.empty() && word.back() == '!') {
                word.pop_back();
            } else {
                weight = 0;
            }
        }

        // The move; anything unreadable ends the recording of this game
        Move move = parseMove(game, word.c_str());
        Position next = game;
        if (move == 0 || !makeMove(next, move)) {
            halfMoves = maxDepth;
            continue;
        }
        game = next;
        int32_t number = recordPosition(buffer, game.key, weight);

        // Progress
        if (number > 0 && number % 1000 == 0) {
            double share = textSize > 0 ? double(text.offset) / double(textSize) * 100 : 0;
            std::printf("Assimilazione dati basi tattiche in corso , %.3g%% completato\n", share);
            std::fflush(stdout);
        }

        // A full buffer becomes a stage; with the last stage left, reading stops here
        if (buffer.used == buffer.capacity) {
            if (store.stageCount >= maxStages - 1) break;
            writeStage(buffer, store);
        }
    }
    std::fclose(text.file);

    // End of the text
    std::vector<BookEntry> lastStage;
    if (buffer.used > 0) {
        std::fputs("Compattazione dati in corso ....\n ", stdout);
        std::fflush(stdout);
        lastStage = takeSortedRun(buffer);
    }
    std::fputs("Scrittura Libro in corso...\n", stdout);
    std::fflush(stdout);
    // A book that cannot be created is simply missing; the stages are still released.
    std::FILE* book = std::fopen(bookName, "wb");
    mergeStages(store, std::move(lastStage), book);
    if (book != nullptr) std::fclose(book);
    std::free(buffer.records);
    std::free(buffer.index);
    if (store.file != nullptr) std::fclose(store.file);
    std::fputs("Procedura di creazione Libro terminata.\n", stdout);
    std::fflush(stdout);
}

int makeBook(Position start) {
    std::vector<char> textName(ANSWER_SIZE);
    std::vector<char> bookName(ANSWER_SIZE);
    int firstBook = 0;
    int maxDepth = FIRST_BOOK_DEPTH;
    if (!readAnswers(textName.data(), firstBook, maxDepth, bookName.data())) return 0;
    std::fputs(" Creazione del libro in corso.... attendere prego...\n", stdout);
    std::fflush(stdout);
    buildBook(start, textName.data(), bookName.data(), firstBook, maxDepth, BOOK_BUFFER_RECORDS,
              MAX_STAGE_FILES);
    return 1;
}
