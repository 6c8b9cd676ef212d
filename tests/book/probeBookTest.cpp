/*
 * Checks the opening-book code on small files written into a scratch directory and on values built
 * in memory. A record pairs a weight with the key of the position a move leads to, so the tests
 * name a book move by building the position after it. The fixture sets the global book names and
 * program directory that probeBook reads, so a test has to write its files, and change those names
 * if it wants others, before it probes. Lookup is a binary search, which is why books of several
 * records are sorted by key unless disorder is being tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/hashKeys.h"
#include "board/moveGen.h"
#include "book/book.h"
#include "system/programFiles.h"
#include "system/randomSeed.h"
#include "tests/board/boardTestSupport.h"
#include "tests/book/bookTestSupport.h"

namespace {

// Runs with the default book names and no program directory, restoring what it changed.
class ProbeBook : public ScratchDirectory {
protected:
    // The three global strings are saved before they are overwritten; in the other order TearDown
    // would hand the test values on to later tests.
    void SetUp() override {
        ScratchDirectory::SetUp();
        std::strcpy(savedDirectory, programDir);
        std::strcpy(savedStart, startBookName);
        std::strcpy(savedElite, eliteBookName);
        programDir[0] = '\0';
        std::strcpy(startBookName, "Start.obk");
        std::strcpy(eliteBookName, "Elite.obk");
        randomSeed = -4711;  // a negative seed restarts the generator: the draws are repeatable
    }
    void TearDown() override {
        std::strcpy(programDir, savedDirectory);
        std::strcpy(startBookName, savedStart);
        std::strcpy(eliteBookName, savedElite);
        ScratchDirectory::TearDown();
    }

    // How often each move came out of probeBook in the given number of calls.
    std::map<std::string, int> tally(const Position& position, int calls) {
        // A result of 0 is not turned into "none" here as moveOf does, so tally is for positions
        // where the book has a move to give.
        std::map<std::string, int> counts;
        for (int i = 0; i < calls; ++i) ++counts[coordinateText(probeBook(position))];
        return counts;
    }

    // The book moves of the initial position in "Start.obk"; -1 when the file cannot be opened.
    int scoreStartBook(MoveList& list, int64_t& total) {
        std::FILE* book = std::fopen("Start.obk", "rb");
        // The -1 keeps a missing file apart from 0, a book that knows no move here.
        if (book == nullptr) return -1;
        int bookMoves = scoreBookMoves(startingPosition(), book, list, total);
        std::fclose(book);
        return bookMoves;
    }

    // strcpy checks no bounds, so each buffer must hold the longest text of its global and the
    // terminator: a directory of 100 characters needs 101.
    char savedDirectory[101];
    char savedStart[100];
    char savedElite[100];
};

std::string moveOf(Move move) { return move == 0 ? "none" : coordinateText(move); }

// --- The binary search over the file ----------------------------------------------------------

TEST_F(ProbeBook, LookupFindsEveryRecordAndMissesBetweenThem) {
    // Keys chosen so that key low decides most places and key high breaks the ties.
    std::vector<BookRecord> records;
    // Low words are 5, 1005, 2005 and so on while the high words cycle through 7, 6, 5, so a
    // search comparing the high word first would go astray. Weights start at 1 because 0 is the
    // answer for a missing key.
    for (uint32_t i = 0; i < 37; ++i)
        records.push_back({{i * 1000u + 5, 7u - i % 3}, int32_t(i + 1)});
    records.push_back({{0xFFFFFFFFu, 0xFFFFFFFFu}, 99});  // unsigned order: last
    writeFile("keys.obk", sortedBookBytes(records));
    std::FILE* book = std::fopen("keys.obk", "rb");
    ASSERT_NE(book, nullptr);
    for (const BookRecord& record : records)
        EXPECT_EQ(lookupBookKey(book, int64_t(records.size()), record.key), record.weight)
            << record.key.low << "/" << record.key.high;
    // Low word 6 lies between the stored 5 and 1005, so the search must end inside the file
    // without a match.
    EXPECT_EQ(lookupBookKey(book, int64_t(records.size()), {6, 7}), 0);
    EXPECT_EQ(lookupBookKey(book, int64_t(records.size()), {5, 8}), 0);  // low matches, high not
    EXPECT_EQ(lookupBookKey(book, int64_t(records.size()), {0, 0}), 0);
    std::fclose(book);
}

TEST(BookEntryLayout, FieldsAreLittleEndianInWeightReservedHighLowOrder) {
    unsigned char bytes[BOOK_ENTRY_SIZE];
    // The bytes of the three non-zero fields all differ, so a swapped byte or field shows:
    // 0x01020304 has to come out as 4, 3, 2, 1.
    encodeBookEntry({0x01020304, 0, 0x0A0B0C0D, 0x11121314}, bytes);
    const unsigned char expected[BOOK_ENTRY_SIZE] = {
        4, 3, 2, 1, 0, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0x14, 0x13, 0x12, 0x11};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    // Decoding starts from the hand-written bytes, not from the encoder's output, so the same
    // mistake in both functions would not cancel out.
    BookEntry back = decodeBookEntry(expected);
    EXPECT_EQ(back.weight, 0x01020304);
    EXPECT_EQ(back.keyHigh, 0x0A0B0C0Du);
    EXPECT_EQ(back.keyLow, 0x11121314u);
}

// --- Scoring and choosing ---------------------------------------------------------------------

TEST_F(ProbeBook, BookMovesComeFirstByWeightWithTheirTotal) {
    // The records are stored in key order, so the descending weights checked below are the work of
    // scoreBookMoves.
    writeFile("Start.obk", sortedBookBytes({{positionAfter("g1f3").key, 1},
                                            {positionAfter("d2d4").key, 4},
                                            {positionAfter("e2e4").key, 16}}));
    MoveList list;
    int64_t total = 0;
    EXPECT_EQ(scoreStartBook(list, total), 3);
    EXPECT_EQ(total, 21);
    EXPECT_EQ(coordinateText(list.entries[0].move), "e2e4");
    EXPECT_EQ(list.entries[0].score, 16);
    EXPECT_EQ(coordinateText(list.entries[1].move), "d2d4");
    EXPECT_EQ(list.entries[1].score, 4);
    EXPECT_EQ(coordinateText(list.entries[2].move), "g1f3");
    EXPECT_EQ(list.entries[2].score, 1);
    for (int i = 3; i < list.count; ++i) EXPECT_EQ(list.entries[i].score, 0);
}

TEST_F(ProbeBook, EqualWeightsKeepGenerationOrder) {
    const char* moves[] = {"e2e4", "d2d4", "g1f3", "c2c4", "b1c3"};
    std::vector<BookRecord> records;
    for (const char* move : moves) records.push_back({positionAfter(move).key, 9});
    writeFile("Start.obk", sortedBookBytes(records));

    MoveList generated;
    generateMoves(startingPosition(), generated);
    // The expected order is read from generateMoves instead of being written down, so it follows
    // the generator if that changes. The outer loop runs over the generated moves, which puts the
    // five names in their order.
    std::vector<std::string> inGenerationOrder;
    for (int i = 0; i < generated.count; ++i)
        for (const char* move : moves)
            if (coordinateText(generated.entries[i].move) == move)
                inGenerationOrder.push_back(move);

    MoveList list;
    int64_t total = 0;
    ASSERT_EQ(scoreStartBook(list, total), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(coordinateText(list.entries[i].move), inGenerationOrder[i]);
}

struct ChoiceCase {
    const char* name;
    float r;
    int expectedIndex;
};
// Weights 16, 4, 1 in that order: shares 16/21 = 0.762, 20/21 = 0.952, 1.
const ChoiceCase choiceCases[] = {
    {"SmallDrawTakesFirst", 0.0001f, 0}, {"JustBelowFirstShare", 0.76f, 0},
    {"JustAboveFirstShare", 0.77f, 1},   {"ExactlySecondShare", 20.0f / 21.0f, 1},
    {"AboveSecondShare", 0.96f, 2},      {"LargestDraw", 0.99999988f, 2},
};
class ChooseBookMove : public testing::TestWithParam<ChoiceCase> {};
TEST_P(ChooseBookMove, FirstRunningShareReachingTheDraw) {
    MoveList list = {};
    // Three book moves and one of weight 0 behind them; the call passes 3, so even the largest
    // draw must not reach the fourth. The move numbers are mere tags, 101 plus the index.
    list.count = 4;
    list.entries[0] = {101, 16};
    list.entries[1] = {102, 4};
    list.entries[2] = {103, 1};
    list.entries[3] = {104, 0};
    const ChoiceCase& c = GetParam();
    // For a draw of 0.77 the first share 16/21 = 0.762 falls short and 20/21 = 0.952 reaches it,
    // so index 1, move 102, is expected. A share equal to the draw counts as reached.
    EXPECT_EQ(chooseBookMove(list, 3, 21, c.r), Move(101 + c.expectedIndex));
}
INSTANTIATE_TEST_SUITE_P(Book, ChooseBookMove, testing::ValuesIn(choiceCases),
                         caseName<ChoiceCase>);

TEST(ChooseBookMoveTotals, LargestWeightsAreAddedWithoutOverflow) {
    MoveList list = {};
    list.count = 2;
    list.entries[0] = {201, INT32_MAX};
    list.entries[1] = {202, INT32_MAX};
    // One operand is widened before the multiplication, as the product 4294967294 would overflow
    // an int. The first share is one half, and the draws 0.4 and 0.6 fall on either side of it.
    int64_t total = int64_t(INT32_MAX) * 2;
    EXPECT_EQ(chooseBookMove(list, 2, total, 0.4f), 201u);
    EXPECT_EQ(chooseBookMove(list, 2, total, 0.6f), 202u);
}

TEST_F(ProbeBook, ChoosesInProportionToWeights) {
    writeFile("Start.obk", sortedBookBytes({{positionAfter("g1f3").key, 1},
                                            {positionAfter("d2d4").key, 4},
                                            {positionAfter("e2e4").key, 16}}));
    // 4200 is 200 x 21, which makes the expected counts whole: 3200, 800 and 200. The tolerance is
    // 4200 / 40 = 105.
    const int calls = 4200;
    std::map<std::string, int> counts = tally(startingPosition(), calls);
    // Checked before the lookups below, because operator[] would add a missing move to the map and
    // change its size.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts["e2e4"], calls * 16 / 21, calls / 40);
    EXPECT_NEAR(counts["d2d4"], calls * 4 / 21, calls / 40);
    EXPECT_NEAR(counts["g1f3"], calls * 1 / 21, calls / 40);
}

TEST_F(ProbeBook, TwoLargestWeightsAreBothPlayed) {
    writeFile("Start.obk", sortedBookBytes({{positionAfter("e2e4").key, INT32_MAX},
                                            {positionAfter("d2d4").key, INT32_MAX}}));
    std::map<std::string, int> counts = tally(startingPosition(), 400);
    EXPECT_NEAR(counts["e2e4"], 200, 50);
    EXPECT_NEAR(counts["d2d4"], 200, 50);
}

TEST_F(ProbeBook, SingleRecordBookIsFound) {
    writeFile("Start.obk", bookBytes({{positionAfter("b2b3").key, 1}}));
    EXPECT_EQ(moveOf(probeBook(startingPosition())), "b2b3");
}

TEST_F(ProbeBook, SideToMoveIsPartOfThePosition) {
    // The book holds the initial position, white to move. From the initial board with black to
    // move, Ng8 leads there; from the initial position itself no move does.
    Position blackToMove = positionAfter("g1f3 g8f6 f3g1");
    // Only knights have moved, so f6g8 restores the initial position with white to move, and the
    // stored key is that of startingPosition().
    writeFile("Start.obk", bookBytes({{positionAfter(blackToMove, "f6g8").key, 1}}));
    EXPECT_EQ(moveOf(probeBook(blackToMove)), "f6g8");
    EXPECT_EQ(moveOf(probeBook(startingPosition())), "none");
}

TEST_F(ProbeBook, IllegalMoveIsNeverChosen) {
    // The bishop on e2 is pinned: Bd3 is generated but illegal, and its position is in the book.
    Position pinned = positionFrom("k3r3/8/8/8/8/8/4B3/4K3 w - -");
    // No set-up accepts a side not to move in check, so the key is made as a move would make it.
    HashKey afterIllegal = pinned.key;
    // XOR both removes and adds a part: the bishop leaves e2 and appears on d3, and the two side
    // keys together pass the move to black.
    for (HashKey part :
         {pieceKeys[pieceKeyRow(BISHOP, WHITE)][squareAt("e2")],
          pieceKeys[pieceKeyRow(BISHOP, WHITE)][squareAt("d3")], whiteToMoveKey, blackToMoveKey})
        xorKey(afterIllegal, part);
    Position afterKingMove = positionAfter(pinned, "e1d1");
    writeFile("Start.obk", sortedBookBytes({{afterIllegal, 1000}}));
    EXPECT_EQ(moveOf(probeBook(pinned)), "none");
    writeFile("Start.obk", sortedBookBytes({{afterIllegal, 1000}, {afterKingMove.key, 1}}));
    // With a share in the draw, the illegal move's weight of 1000 against 1 would win nearly all
    // of the 50 calls.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(moveOf(probeBook(pinned)), "e1d1");
}

// --- Which book answers -----------------------------------------------------------------------

struct BookOrderCase {
    const char* name;
    const char* startBookMove;  // the one move the start book knows, "" for no book file
    const char* eliteBookMove;
    const char* expected;
};
const BookOrderCase bookOrderCases[] = {
    {"StartBookDecides", "e2e4", "d2d4", "e2e4"},
    {"EliteBookWhenStartIsSilent", "e7e5", "d2d4", "d2d4"},  // e7e5 is not a move here
    {"EliteBookWhenStartIsMissing", "", "c2c4", "c2c4"},
    {"NoBookFiles", "", "", "none"},
    {"BothSilent", "e7e5", "d7d5", "none"},
};
// ProbeBook already is a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class BookOrder : public ProbeBook, public testing::WithParamInterface<BookOrderCase> {};
TEST_P(BookOrder, FirstBookWithAMoveDecides) {
    const BookOrderCase& c = GetParam();
    // The silent books hold a position of the other side to move, never reachable from here.
    auto keyOf = [](const std::string& move) {
        // A move from the seventh rank is black's, so e2e4 is played first: "e7e5" gives the
        // position after 1. e4 e5 with white to move. White's first move leaves black to move and
        // cannot lead there.
        return move[1] == '7' ? positionAfter("e2e4 " + move).key : positionAfter(move).key;
    };
    if (*c.startBookMove) writeFile("Start.obk", bookBytes({{keyOf(c.startBookMove), 1}}));
    // Weight 1000 against 1 in the start book: if the two books were pooled, d2d4 would nearly
    // always beat e2e4 in the first case.
    if (*c.eliteBookMove) writeFile("Elite.obk", bookBytes({{keyOf(c.eliteBookMove), 1000}}));
    EXPECT_EQ(moveOf(probeBook(startingPosition())), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Book, BookOrder, testing::ValuesIn(bookOrderCases),
                         caseName<BookOrderCase>);

TEST_F(ProbeBook, ConfiguredNamesAreUsed) {
    std::strcpy(startBookName, "mine.bin");
    writeFile("Start.obk", bookBytes({{positionAfter("e2e4").key, 1}}));
    writeFile("mine.bin", bookBytes({{positionAfter("a2a3").key, 1}}));
    EXPECT_EQ(moveOf(probeBook(startingPosition())), "a2a3");
}

TEST_F(ProbeBook, ProgramDirectoryComesBeforeCurrentDirectory) {
    ASSERT_TRUE(std::filesystem::create_directory(path("program")));
    std::string besideProgram = path("program") + "/";
    // The strcpy below checks no bounds, so a scratch path too long for programDir must stop the
    // test here.
    ASSERT_LT(besideProgram.size(), sizeof programDir);
    std::strcpy(programDir, besideProgram.c_str());
    writeFile("Start.obk", bookBytes({{positionAfter("d2d4").key, 1}}));
    writeFile(besideProgram + "Start.obk", bookBytes({{positionAfter("e2e4").key, 1}}));
    EXPECT_EQ(moveOf(probeBook(startingPosition())), "e2e4");
    // With the first file gone, the same call must fall through to the copy in the current
    // directory.
    std::remove((besideProgram + "Start.obk").c_str());
    EXPECT_EQ(moveOf(probeBook(startingPosition())), "d2d4");
}

TEST_F(ProbeBook, NameLongerThanTheBuffersIsFoundWhole) {
    // A program directory of 100 characters and a name of 99: the joined path is not cut.
    std::string longDirectory = directory + "/";
    while (longDirectory.size() < 99) longDirectory += "d";
    longDirectory += "/";
    ASSERT_TRUE(std::filesystem::create_directory(longDirectory));
    ASSERT_LT(longDirectory.size(), sizeof programDir);
    std::strcpy(programDir, longDirectory.c_str());
    // 95 + 4 = 99 characters; with the directory the path has 199, so a path buffer sized for
    // either part alone would cut it.
    std::string name(95, 'n');
    name += ".obk";
    std::strcpy(startBookName, name.c_str());
    writeFile(longDirectory + name, bookBytes({{positionAfter("h2h4").key, 1}}));
    EXPECT_EQ(moveOf(probeBook(startingPosition())), "h2h4");
}

// --- Damaged books ----------------------------------------------------------------------------

struct DamagedCase {
    const char* name;
    int kind;
};
enum DamageKind {
    EMPTY_FILE,
    SHORTER_THAN_RECORD,
    TRUNCATED_TAIL,
    REVERSED,
    ALL_ONES,
    BAD_WEIGHTS,
    DIRECTORY,
    TEXT
};
const DamagedCase damagedCases[] = {
    {"EmptyFile", EMPTY_FILE},
    {"ShorterThanRecord", SHORTER_THAN_RECORD},
    {"TruncatedTail", TRUNCATED_TAIL},
    {"Unsorted", REVERSED},
    {"AllOnes", ALL_ONES},
    {"ZeroAndNegativeWeights", BAD_WEIGHTS},
    {"Directory", DIRECTORY},
    {"TextFile", TEXT},
};
class DamagedBook : public ProbeBook, public testing::WithParamInterface<DamagedCase> {};
TEST_P(DamagedBook, LookupsMissOrFindWhatIsThere) {
    std::vector<BookRecord> good = {{positionAfter("e2e4").key, 4},
                                    {positionAfter("d2d4").key, 1},
                                    {positionAfter("c2c4").key, 9},
                                    {positionAfter("g1f3").key, 16}};
    std::vector<std::string> allowed = {"none"};  // what a lookup may give for this file
    switch (GetParam().kind) {
        case EMPTY_FILE:
            writeFile("Start.obk", "");
            break;
        case SHORTER_THAN_RECORD:
            writeFile("Start.obk", sortedBookBytes(good).substr(0, 15));
            break;
        case TRUNCATED_TAIL:
            // 64 + 7 bytes make four whole records and a rest to be ignored. "none" is not allowed
            // for this file: the good records must still be found.
            writeFile("Start.obk", sortedBookBytes(good) + std::string(7, '\x55'));
            allowed = {"e2e4", "d2d4", "c2c4", "g1f3"};
            break;
        case REVERSED: {
            std::string sorted = sortedBookBytes(good);
            std::string reversed;
            for (std::size_t at = sorted.size(); at > 0; at -= BOOK_ENTRY_SIZE)
                reversed += sorted.substr(at - BOOK_ENTRY_SIZE, BOOK_ENTRY_SIZE);
            writeFile("Start.obk", reversed);
            // Binary search in a wrongly ordered file may miss a record that is there, so "none"
            // joins the four moves; another move is a failure.
            allowed = {"none", "e2e4", "d2d4", "c2c4", "g1f3"};
            break;
        }
        case ALL_ONES:
            // 64 whole records of weight -1 with the highest possible key: the search has real
            // entries to read but no match.
            writeFile("Start.obk", std::string(16 * 64, '\xFF'));
            break;
        case BAD_WEIGHTS:
            // These keys can be found, but a weight of zero or less gives a move no share, so the
            // answer is still "none".
            writeFile("Start.obk", sortedBookBytes({{positionAfter("e2e4").key, 0},
                                                    {positionAfter("d2d4").key, -5},
                                                    {positionAfter("a2a4").key, INT32_MIN}}));
            break;
        case DIRECTORY:
            // On Linux fopen can open a directory for reading and only the reads fail, so a failed
            // read has to count as no entry too.
            ASSERT_TRUE(std::filesystem::create_directory("Start.obk"));
            break;
        case TEXT:
            writeFile("Start.obk", "[Event \"x\"]\n1. e4 e5 2. Nf3 Nc6 *\n");
            break;
    }
    for (int i = 0; i < 20; ++i) {
        std::string move = moveOf(probeBook(startingPosition()));
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), move), allowed.end()) << move;
    }
}
INSTANTIATE_TEST_SUITE_P(Book, DamagedBook, testing::ValuesIn(damagedCases), caseName<DamagedCase>);

TEST_F(ProbeBook, DamagedStartBookLeavesTheEliteBook) {
    // 40 bytes are two whole records and 8 left over. Their weight 0x01010101 is positive, but
    // their key belongs to no move here, so the elite book is asked.
    writeFile("Start.obk", std::string(40, '\x01'));
    writeFile("Elite.obk", bookBytes({{positionAfter("b1c3").key, 1}}));
    EXPECT_EQ(moveOf(probeBook(startingPosition())), "b1c3");
}

// The book's moves by descending weight, equal weights in their generated order.
struct SortCase {
    const char* name;
    std::vector<int> scores;
    std::vector<int> expectedOrder;  // indices into the unsorted run
};

const SortCase sortCases[] = {
    {"Descending", {1, 5, 3}, {1, 2, 0}},
    {"EqualScoresKeepTheirOrder", {2, 7, 2, 7}, {1, 3, 0, 2}},
    {"AlreadySorted", {9, 4, 1}, {0, 1, 2}},
    {"Single", {3}, {0}},
    {"NegativeScores", {-5, 0, -1}, {1, 2, 0}},
};

class SortMoves : public testing::TestWithParam<SortCase> {};

TEST_P(SortMoves, StableDescending) {
    const SortCase& c = GetParam();
    std::vector<ScoredMove> run;
    // Each move is its index plus 1, which tells equal scores apart after sorting: {2, 7, 2, 7}
    // must give moves 2, 4, 1, 3.
    for (std::size_t i = 0; i < c.scores.size(); ++i) run.push_back({Move(i + 1), c.scores[i]});
    // sortMoves takes pointers to the first and the last entry, both part of the run. front() and
    // back() need a non-empty vector, so the empty run has its own test.
    sortMoves(&run.front(), &run.back());
    for (std::size_t i = 0; i < run.size(); ++i)
        EXPECT_EQ(run[i].move, Move(c.expectedOrder[i] + 1)) << "position " << i;
}

INSTANTIATE_TEST_SUITE_P(Book, SortMoves, testing::ValuesIn(sortCases), caseName<SortCase>);

TEST(SortMoves, EmptyRunStaysUnchanged) {
    ScoredMove run[2] = {{1, 1}, {2, 9}};
    // A last pointer just before the first means an empty run. Scores 1 and 9 are not in
    // descending order, so sorting them by mistake would show.
    sortMoves(&run[1], &run[0]);
    EXPECT_EQ(run[0].move, 1u);
    EXPECT_EQ(run[1].move, 2u);
}

}  // namespace
