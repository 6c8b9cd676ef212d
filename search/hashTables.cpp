#include "search/hashTables.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "board/hashKeys.h"
#include "eval/pawns.h"

int searchAge = 0;
int linesShareTable = 0;
int hashMegabytes = 8;
uint32_t transpositionEntries = 262144;  // with the pawn cache's size, the default 8 megabytes
TranspositionEntry* transpositionTable = nullptr;
#ifdef FALCONTE_TABLE_STATS
TableStats tableStats[MAX_COUNTED_THREADS];
thread_local int tableWriter = 0;
#endif

namespace {

// The unit the budget is divided by. The entry counts decide what the search finds, so they stay
// as they have always been, although a table entry now takes 16 bytes (the pawn cache's 20).
constexpr uint32_t BYTES_PER_ENTRY = 20;
constexpr uint32_t BYTES_PER_MEGABYTE = 1000000;
// The pawn cache is sized first, from a third of the budget.
constexpr uint32_t PAWN_CACHE_BUDGET_DIVISOR = 3;
// An entry at most this much shallower (four plies in stored half plies) that stayed below beta
// tells a null move it will not reach beta either.
constexpr int NULL_MOVE_USEFUL_MARGIN = 8;

// The counts of the tables actually in use, so that a failed allocation can put the public
// counts back and they never describe more memory than exists.
uint32_t allocatedTtEntries = 0;
uint32_t allocatedPawnEntries = 0;

// Largest power of two from 4 up whose double is not below limit; 2 when limit is at most 4.
uint32_t powerBelow(uint32_t limit) {
    if (limit <= 4) return 2;
    uint32_t value = 4;
    while (value * 2 < limit) value *= 2;
    return value;
}

// Both tables are read at random places, about one cache miss per probe. On 4 KB pages a table
// of megabytes spans thousands of pages, so most of those misses miss the TLB as well and add a
// page walk (a long one under virtualisation). Linux maps memory on 2 MB pages where asked: the
// table starts on such a boundary and its whole 2 MB stretches are marked for them; the tail
// stays on small pages, so no more memory is touched than calloc would. A smaller table starts on
// a cache line, so that no bucket straddles two. Zero-filled like calloc.
void* allocateTable(size_t count, size_t size) {
#ifdef __linux__
    constexpr size_t HUGE_PAGE = size_t(2) << 20;
    constexpr size_t CACHE_LINE = 64;
    const size_t bytes = count * size;
    const size_t alignment = bytes >= HUGE_PAGE ? HUGE_PAGE : CACHE_LINE;
    void* table = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (table == nullptr) return nullptr;
    if (alignment == HUGE_PAGE)
        madvise(table, bytes / HUGE_PAGE * HUGE_PAGE, MADV_HUGEPAGE);  // only a hint
    std::memset(table, 0, bytes);
    return table;
#else
    return std::calloc(count, size);
#endif
}

TranspositionEntry* bucketOf(HashKey key) {
    return &transpositionTable[key.high & (transpositionEntries - 1) & ~1u];
}

int matches(const TranspositionEntry& entry, HashKey key) {
    return storedKeyLow(entry) == key.low && entry.keyHigh16 == uint16_t(key.high >> 16);
}

// The slot's two words. Read and written through a type that may alias the entry, and atomically
// (relaxed: no order with anything else is needed, only that no word is ever half written).
using SlotWord = uint64_t __attribute__((may_alias));

// The entry's words into the slot, as they are.
void writeSlot(TranspositionEntry& slot, const TranspositionEntry& entry) {
    SlotWord words[2];
    std::memcpy(words, &entry, sizeof entry);
    auto* target = reinterpret_cast<SlotWord*>(&slot);
    __atomic_store_n(&target[0], words[0], __ATOMIC_RELAXED);
    __atomic_store_n(&target[1], words[1], __ATOMIC_RELAXED);
}

// The entry of the position whose key has this low half, checked, into the slot.
void storeSlot(TranspositionEntry& slot, TranspositionEntry entry, uint32_t keyLow) {
    entry.mixedKeyLow = keyLow ^ slotCheck(entry);
    writeSlot(slot, entry);
}

}  // namespace

uint32_t slotCheck(const TranspositionEntry& entry) {
    // Everything in the slot but the key's low half, folded to 32 bits by exclusive or: two
    // writes of one position whose second words differ fold differently unless the changes of
    // its two halves cancel exactly, which the fields' places make all but impossible. (A
    // multiplying hash would be surer still, and costs the search several percent.)
    uint64_t rest;
    std::memcpy(&rest, reinterpret_cast<const char*>(&entry) + 8, sizeof rest);
    return uint32_t(rest) ^ uint32_t(rest >> 32) ^ entry.move;
}

TranspositionEntry loadSlot(const TranspositionEntry& slot) {
    const auto* source = reinterpret_cast<const SlotWord*>(&slot);
    const SlotWord words[2] = {__atomic_load_n(&source[0], __ATOMIC_RELAXED),
                               __atomic_load_n(&source[1], __ATOMIC_RELAXED)};
    TranspositionEntry entry;
    std::memcpy(&entry, words, sizeof entry);
    return entry;
}

int computeHashSizes(int megabytes, uint32_t& ttEntries, uint32_t& pawnEntries) {
    if (megabytes < 1 || megabytes > MAX_HASH_MEGABYTES) return 0;
    // Cache size
    uint32_t bytes = uint32_t(megabytes) * BYTES_PER_MEGABYTE;
    uint32_t pawn = powerBelow(bytes / (PAWN_CACHE_BUDGET_DIVISOR * BYTES_PER_ENTRY));
    // Transposition table from what is left
    uint32_t tt = powerBelow((bytes - pawn * BYTES_PER_ENTRY) / BYTES_PER_ENTRY);
    // Trade half the pawn cache for a doubled table when that still fits. Done in 64 bits: in
    // 32 bits the sum wraps from about 3356 megabytes on and the doubling would overshoot.
    if (uint64_t(pawn) * (BYTES_PER_ENTRY / 2) + uint64_t(tt) * (2 * BYTES_PER_ENTRY) < bytes) {
        tt *= 2;
        pawn /= 2;
    }
    ttEntries = tt;
    pawnEntries = pawn;
    return 1;
}

int setHashSize(int megabytes) {
    uint32_t tt = 0;
    uint32_t pawn = 0;
    if (!computeHashSizes(megabytes, tt, pawn)) return 0;
    transpositionEntries = tt;
    pawnCacheEntries = pawn;
    // The old tables are released only once the new ones exist, so a refusal loses nothing.
    if (!allocateHashTables()) return 0;
    hashMegabytes = megabytes;
    return 1;
}

int allocateHashTables() {
    initHashKeys();
    auto* table = static_cast<TranspositionEntry*>(
        allocateTable(transpositionEntries, sizeof(TranspositionEntry)));
    auto* cache = static_cast<PawnEntry*>(allocateTable(pawnCacheEntries, sizeof(PawnEntry)));
    if (table == nullptr || cache == nullptr) {
        std::free(table);
        std::free(cache);
        if (transpositionTable != nullptr) {
            transpositionEntries = allocatedTtEntries;
            pawnCacheEntries = allocatedPawnEntries;
        }
        return 0;
    }
    freeHashTables();
    transpositionTable = table;
    pawnCache = cache;
    allocatedTtEntries = transpositionEntries;
    allocatedPawnEntries = pawnCacheEntries;
    return 1;
}

void freeHashTables() {
    std::free(transpositionTable);
    std::free(pawnCache);
    transpositionTable = nullptr;
    pawnCache = nullptr;
}

void clearHashTables() {
    if (transpositionTable != nullptr)
        std::memset(transpositionTable, 0,
                    size_t(transpositionEntries) * sizeof(TranspositionEntry));
    clearPawnCache();
}

void storeEntry(HashKey key, int score, int alpha, int beta, int depth, Move move, int threat) {
    if (transpositionTable == nullptr) return;
    // Classify, clipping the value to the window
    int bound;
    int value;
    if (score >= beta) {
        bound = LOWER_BOUND;
        value = beta;
    } else if (score <= alpha) {
        bound = UPPER_BOUND;
        value = alpha;
    } else {
        bound = EXACT_SCORE;
        value = score;
    }
    // Clamp to 16 bits: beyond the bound only the bound that stays true survives
    if (value >= MAX_STORED_VALUE) {
        if (bound == UPPER_BOUND) return;
        bound = LOWER_BOUND;
        value = MAX_STORED_VALUE;
    } else if (value <= -MAX_STORED_VALUE) {
        if (bound == LOWER_BOUND) return;
        bound = UPPER_BOUND;
        value = -MAX_STORED_VALUE;
    }
    // A depth beyond the byte would wrap to a shallow one; the deepest storable depth is kept.
    uint8_t storedDepth = uint8_t(depth < 0 ? 0 : depth > UINT8_MAX ? UINT8_MAX : depth);

    TranspositionEntry* bucket = bucketOf(key);
    const TranspositionEntry slot0 = loadSlot(bucket[0]);
    const int sameDepth = slot0.depth == storedDepth;
    int replace = slot0.age != uint8_t(searchAge) || slot0.depth < storedDepth ||
                  (sameDepth &&
                   (bound == EXACT_SCORE ||
                    (bound == UPPER_BOUND && slot0.bound == UPPER_BOUND && value < slot0.value) ||
                    (bound == LOWER_BOUND && slot0.bound == LOWER_BOUND && value > slot0.value)));
    const int samePosition = matches(slot0, key);
    if (linesShareTable && samePosition) {
        // Another line's bound, from a window far from this one's, is of no use to this line
        if (sameDepth) replace = 1;
        if (move == 0) move = slot0.move;
    }
    TranspositionEntry* target;
    if (replace) {
        // A current entry of another position is not lost but demoted to slot 1
        if (!samePosition && slot0.age == uint8_t(searchAge)) writeSlot(bucket[1], slot0);
        target = &bucket[0];
    } else if (samePosition) {
        return;  // slot 0 already holds this position at least as deep
    } else {
        target = &bucket[1];
    }
    TranspositionEntry entry;
    entry.keyHigh16 = uint16_t(key.high >> 16);
    entry.value = int16_t(value);
    entry.bound = uint8_t(bound);
    entry.depth = storedDepth;
    entry.move = move;
    entry.age = uint8_t(searchAge);
    entry.threat = uint8_t(threat);
#ifdef FALCONTE_TABLE_STATS
    entry.threat = uint8_t(threat | tableWriter % MAX_COUNTED_THREADS << 1);
#endif
    storeSlot(*target, entry, key.low);
}

int probeEntry(HashKey key, int alpha, int beta, int depth, int& threat, int& nullMoveUseful,
               Move& move) {
    if (transpositionTable == nullptr) {
        move = 0;
        return NO_VALUE;
    }
    const TranspositionEntry* bucket = bucketOf(key);
    const TranspositionEntry slots[2] = {loadSlot(bucket[0]), loadSlot(bucket[1])};
    const TranspositionEntry* entry = matches(slots[0], key)   ? &slots[0]
                                      : matches(slots[1], key) ? &slots[1]
                                                               : nullptr;
#ifdef FALCONTE_TABLE_STATS
    TableStats& counted = tableStats[tableWriter % MAX_COUNTED_THREADS];
    ++counted.probes;
    if (entry != nullptr) {
        ++counted.hits;
        if (entry->threat >> 1 != tableWriter % MAX_COUNTED_THREADS) ++counted.foreignHits;
    }
#endif
    if (entry == nullptr) {
        move = 0;
        return NO_VALUE;
    }
    // A search at most four plies shallower already stayed below beta: a null move will too
    if (entry->depth >= depth - NULL_MOVE_USEFUL_MARGIN &&
        (entry->bound == UPPER_BOUND || entry->bound == EXACT_SCORE) && entry->value < beta)
        nullMoveUseful = 0;
    threat = entry->threat & 1;
    move = entry->move;
    if (entry->depth >= depth) {
        if (entry->bound == UPPER_BOUND && entry->value <= alpha) return entry->value;
        if (entry->bound == LOWER_BOUND && entry->value >= beta) return entry->value;
        if (entry->bound == EXACT_SCORE) return entry->value;
    }
    return NO_VALUE;
}

Move probeBestMove(HashKey key) {
    if (transpositionTable == nullptr) return 0;
    const TranspositionEntry* bucket = bucketOf(key);
    const TranspositionEntry slot0 = loadSlot(bucket[0]);
    if (matches(slot0, key)) return slot0.move;
    const TranspositionEntry slot1 = loadSlot(bucket[1]);
    if (matches(slot1, key)) return slot1.move;
    return 0;
}

void storePvMove(HashKey key, Move move) {
    if (transpositionTable == nullptr) return;
    // Only the move is planted: the value NO_VALUE keeps any probe from taking a score from it,
    // while bound, depth, age and threat of the slot stay for the null-move test.
    TranspositionEntry& slot = bucketOf(key)[0];
    TranspositionEntry slot0 = loadSlot(slot);
    slot0.keyHigh16 = uint16_t(key.high >> 16);
    slot0.move = move;
    slot0.value = int16_t(NO_VALUE);
    storeSlot(slot, slot0, key.low);
}

int hashTableUse() {
    constexpr uint32_t SAMPLE = 1000;
    const uint32_t sampled = std::min(SAMPLE, transpositionEntries);
    if (transpositionTable == nullptr || sampled == 0) return 0;
    uint32_t used = 0;
    for (uint32_t i = 0; i < sampled; ++i) {
        const TranspositionEntry entry = loadSlot(transpositionTable[i]);
        // An empty slot is all zeros; the age of a search is never 0 (it starts again from 1)
        if (entry.age == uint8_t(searchAge) && entry.bound != 0) ++used;
    }
    return int(used * 1000 / sampled);
}
