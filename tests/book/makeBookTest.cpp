/*
 * Runs buildBook on small game texts inside a scratch directory and checks the book file, the
 * console messages and the files left behind. MakeBook::build writes the text, captures the output
 * and decodes the result; the tests then look weights up by the key of a position reached through
 * named moves. The weight of a position is the square of how often the games reach it, limited to
 * the 32-bit maximum. Small buffer and stage limits force the builder to split its counting, which
 * must not change the book unless the stages run out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/makeMove.h"
#include "board/moveGen.h"
#include "book/book.h"
#include "book/makeBook.h"
#include "tests/board/boardTestSupport.h"
#include "tests/book/bookTestSupport.h"

namespace {

// The program's own Italian wording, compared byte for byte. The first line appears only if at
// least one position was recorded.
const char* const CLOSING_MESSAGES =
    "Compattazione dati in corso ....\n Scrittura Libro in corso...\n"
    "Procedura di creazione Libro terminata.\n";

// What one run leaves to inspect: its console text and the decoded book.
struct BuildResult {
    std::string output;
    std::vector<BookEntry> book;
};

class MakeBook : public ScratchDirectory {
protected:
    // Uses fixed file names in the test's own directory, so a second call in one test replaces the
    // earlier games and book. Read out.obk before calling again if its bytes are still needed. The
    // buffer and stage limits have defaults that tests of staging override.
    BuildResult build(const std::string& text, int firstBook, int maxDepth,
                      int bufferRecords = BOOK_BUFFER_RECORDS, int maxStages = MAX_STAGE_FILES) {
        writeFile("games.pgn", text);
        // Capture spans just the buildBook call; it must be closed by GetCapturedStdout before
        // another capture can start.
        testing::internal::CaptureStdout();
        buildBook(startingPosition(), "games.pgn", "out.obk", firstBook, maxDepth, bufferRecords,
                  maxStages);
        BuildResult result;
        result.output = testing::internal::GetCapturedStdout();
        // A missing book also decodes to no entries, so a test that expects an empty book has to
        // check that the file exists.
        result.book = readBookEntries("out.obk");
        return result;
    }
};

// Ascending by key low then key high, each key once, weights of at least 1, reserved 0.
void expectWellFormed(const std::vector<BookEntry>& book) {
    for (std::size_t i = 0; i < book.size(); ++i) {
        EXPECT_GE(book[i].weight, 1) << "record " << i;
        EXPECT_EQ(book[i].reserved, 0) << "record " << i;
        if (i == 0) continue;
        const BookEntry& a = book[i - 1];
        const BookEntry& b = book[i];
        // The comparison is strict, so two neighbours with the same key fail as well as a wrong
        // order. Checking neighbours is enough to prove the whole book sorted and free of
        // duplicates.
        EXPECT_TRUE(a.keyLow < b.keyLow || (a.keyLow == b.keyLow && a.keyHigh < b.keyHigh))
            << "records " << i - 1 << " and " << i << " out of order";
    }
}

// --- Exact books from small game files --------------------------------------------------------

struct ExpectedRecord {
    const char* moves;  // from the initial position, coordinate form
    int32_t weight;
};
// One game text with its settings and the complete list of positions the book must hold.
struct GamesCase {
    const char* name;
    std::string text;
    int firstBook;
    int maxDepth;
    std::vector<ExpectedRecord> records;  // the whole book
};

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Weights are squared counts: three equal games give 3 * 3 = 9. In the hundred half-move case the
// text has 26 * 4 = 104 marked moves, of which 100 count; they cycle through four positions, so
// each is met 25 times and weighs 625. Transpositions meet under one key: Nf3 Nf6 d4 and d4 Nf6
// Nf3 end in the same position, counted twice, hence 4.
std::vector<GamesCase> gamesCases() {
    // The cases also fix how words are read. A number of up to four digits and its dot are cut
    // from a glued move, so 1000.Bh4 plays Bh4 while 10000.e4 is passed over. The word 1/2-1/2
    // does not end a game, but 0-1, an asterisk, a comment or an unreadable word does. With
    // firstBook 0 a move marked with ! or ? ends the game before it is counted; with firstBook 1
    // only moves marked with ! are counted, though unmarked ones are still played.
    return {
        {"DepthCutsTheGame",
         "[Event \"a\"]\n1.e4 e5 2.Nf3 *\n",
         0,
         2,
         {{"e2e4", 1}, {"e2e4 e7e5", 1}}},
        {"ThreeGamesSquareTheirCount",
         repeated("[Event \"g\"]\n1. e4 e5 2. Nf3 1-0\n\n", 3),
         0,
         10,
         {{"e2e4", 9}, {"e2e4 e7e5", 9}, {"e2e4 e7e5 g1f3", 9}}},
        {"FirstBookCountsMarkedMovesOnly",
         "[a]\n1.e4! e5\n[b]\n1.e4 e5\n[c]\n1.e4 c5!\n",
         1,
         FIRST_BOOK_DEPTH,
         {{"e2e4", 1}, {"e2e4 c7c5", 1}}},
        {"FirstBookStopsAfterHundredHalfMoves",
         "[a]\n" + repeated("Nf3! Nf6! Ng1! Ng8! ", 26) + "\n",
         1,
         FIRST_BOOK_DEPTH,
         {{"g1f3", 625},
          {"g1f3 g8f6", 625},
          {"g1f3 g8f6 f3g1", 625},
          {"g1f3 g8f6 f3g1 f6g8", 625}}},
        {"CommentEndsTheGame",
         "[a]\n1.e4 {Good move} e5\n[b]\n1.d4 d5 1/2-1/2\n",
         0,
         10,
         {{"e2e4", 1}, {"d2d4", 1}, {"d2d4 d7d5", 1}}},
        {"ResultAndAsteriskEndTheGame",
         "[a]\n1.e4 0-1 e5\n[b]\n1.d4 * d5\n",
         0,
         10,
         {{"e2e4", 1}, {"d2d4", 1}}},
        {"DotsAfterNumberEndTheGame", "[a]\n1.e4 1...e5 2.Nf3\n", 0, 10, {{"e2e4", 1}}},
        {"AnnotationEndsGameOfOtherBooks",
         "[a]\n1.e4! e5\n[b]\n1.d4 d5? 2.c4\n",
         0,
         10,
         {{"d2d4", 1}}},
        {"GluedMoveNumbersAreCut",
         "[a]\n1.d4 Nf6 2.Nf3 e6 10.Bg5 100.h6 1000.Bh4\n",
         0,
         10,
         {{"d2d4", 1},
          {"d2d4 g8f6", 1},
          {"d2d4 g8f6 g1f3", 1},
          {"d2d4 g8f6 g1f3 e7e6", 1},
          {"d2d4 g8f6 g1f3 e7e6 c1g5", 1},
          {"d2d4 g8f6 g1f3 e7e6 c1g5 h7h6", 1},
          {"d2d4 g8f6 g1f3 e7e6 c1g5 h7h6 g5h4", 1}}},
        {"NumberWithDotTooLateIsIgnored",
         "[a]\n10000.e4 d4 d5\n",
         0,
         10,
         {{"d2d4", 1}, {"d2d4 d7d5", 1}}},
        {"DigitWordsDoNotEndTheGame",
         "[a]\ne4 1/2-1/2 e5 2. 3 Nf3\n",
         0,
         10,
         {{"e2e4", 1}, {"e2e4 e7e5", 1}, {"e2e4 e7e5 g1f3", 1}}},
        {"MovesBeforeFirstTagAreReplayed",
         "1.e4 e5\n[a]\n1.e4 c5\n",
         0,
         10,
         {{"e2e4", 4}, {"e2e4 e7e5", 1}, {"e2e4 c7c5", 1}}},
        {"HashLineStartsAGame",
         "[a]\n1.e4 junk 2.d4\n# 1.c4 is skipped\n1.d4\n",
         0,
         10,
         {{"e2e4", 1}, {"d2d4", 1}}},
        {"TagLineRestIsSkipped", "[Event \"1.e4 e5\"] d4\n1.c4\n", 0, 10, {{"c2c4", 1}}},
        {"TranspositionsAddUp",
         "[a]\n1.Nf3 Nf6 2.d4\n[b]\n1.d4 Nf6 2.Nf3\n",
         0,
         10,
         {{"g1f3", 1}, {"g1f3 g8f6", 1}, {"d2d4", 1}, {"d2d4 g8f6", 1}, {"g1f3 g8f6 d2d4", 4}}},
        {"WindowsLineEnds",
         "[a]\r\n1.e4 e5\r\n\r\n[b]\r\n1.e4 e5\r\n",
         0,
         10,
         {{"e2e4", 4}, {"e2e4 e7e5", 4}}},
        {"CastlingAndCoordinateMoves",
         "[a]\n1.e2e4 e7e5 2.Nf3 Nf6 3.Bc4 Bc5 4.O-O 0-0\n",
         0,
         10,
         {{"e2e4", 1},
          {"e2e4 e7e5", 1},
          {"e2e4 e7e5 g1f3", 1},
          {"e2e4 e7e5 g1f3 g8f6", 1},
          {"e2e4 e7e5 g1f3 g8f6 f1c4", 1},
          {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5", 1},
          {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1", 1},
          {"e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1 e8g8", 1}}},
        {"NegativeDepthRecordsNothing", "[a]\n1.e4 e5\n", 0, -3, {}},
        {"EmptyText", "", 0, 10, {}},
    };
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one MakeBook already has.
class BookFromGames : public MakeBook, public testing::WithParamInterface<GamesCase> {};
TEST_P(BookFromGames, HoldsExactlyTheCountedPositions) {
    const GamesCase& c = GetParam();
    BuildResult result = build(c.text, c.firstBook, c.maxDepth);
    // Needed for the cases with no records, where a missing file and an empty book decode alike.
    ASSERT_TRUE(fileExists("out.obk"));
    expectWellFormed(result.book);
    // The equal size together with the lookups below makes the match exact: the listed positions
    // differ, so an extra record would have to push out a listed one.
    EXPECT_EQ(result.book.size(), c.records.size());
    for (const ExpectedRecord& record : c.records)
        EXPECT_EQ(weightIn(result.book, positionAfter(record.moves).key), record.weight)
            << "after " << record.moves;
}
INSTANTIATE_TEST_SUITE_P(Book, BookFromGames, testing::ValuesIn(gamesCases()), caseName<GamesCase>);

// A number of identical one-move games and the weight their single position must get.
struct ClampCase {
    const char* name;
    int games;
    int32_t weight;
};
// 46340 squared is 2147395600, which still fits; 46341 squared is 2147488281, above INT32_MAX
// (2147483647), so the weight stops there instead of wrapping negative.
const ClampCase clampCases[] = {
    {"LargestExactSquare", 46340, 2147395600},
    {"SquareBeyondThirtyTwoBitsIsClamped", 46341, INT32_MAX},
};
class BookWeightClamp : public MakeBook, public testing::WithParamInterface<ClampCase> {};
TEST_P(BookWeightClamp, SquareOfCount) {
    const ClampCase& c = GetParam();
    // Each repetition is a tag line and the one move e4, so the count of that position equals the
    // number of games.
    BuildResult result = build(repeated("[g]\ne4\n", c.games), 0, 10);
    ASSERT_EQ(result.book.size(), 1u);
    EXPECT_EQ(weightIn(result.book, positionAfter("e2e4").key), c.weight);
}
INSTANTIATE_TEST_SUITE_P(Book, BookWeightClamp, testing::ValuesIn(clampCases), caseName<ClampCase>);

// --- Messages ---------------------------------------------------------------------------------

TEST_F(MakeBook, MessagesOfARun) {
    EXPECT_EQ(build("[a]\n1.e4\n", 0, 10).output, CLOSING_MESSAGES);
}

TEST_F(MakeBook, EmptyTextWritesEmptyBookWithoutCompacting) {
    BuildResult result = build("", 0, 10);
    // With nothing recorded the compacting line is left out, yet the book file is still created
    // with zero bytes.
    EXPECT_EQ(result.output,
              "Scrittura Libro in corso...\nProcedura di creazione Libro terminata.\n");
    EXPECT_TRUE(fileExists("out.obk"));
    EXPECT_EQ(readFile("out.obk").size(), 0u);
}

TEST_F(MakeBook, MissingTextFileWritesNoBook) {
    // Calls buildBook directly because build would first write the game file.
    testing::internal::CaptureStdout();
    buildBook(startingPosition(), "absent.pgn", "out.obk", 0, 10, BOOK_BUFFER_RECORDS,
              MAX_STAGE_FILES);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "File non trovato !\n");
    EXPECT_FALSE(fileExists("out.obk"));
}

TEST_F(MakeBook, BookThatCannotBeCreatedEndsNormally) {
    writeFile("games.pgn", "[a]\n1.e4 e5\n");
    testing::internal::CaptureStdout();
    // The output directory does not exist, so the book can't be opened for writing; the run must
    // still finish with the usual messages.
    buildBook(startingPosition(), "games.pgn", "no/such/dir/out.obk", 0, 10, 3, MAX_STAGE_FILES);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), CLOSING_MESSAGES);
}

// Games of three half-moves over the first moves of the initial position, one per line; every
// record number that is a positive multiple of 1000 yields a progress line with the share of
// the file read up to the end of the word that used it.
TEST_F(MakeBook, ProgressLinesGiveTheShareReadSoFar) {
    std::string text;
    std::vector<std::size_t> progressOffsets;
    // Mirrors the builder's numbering: a position keeps the number it got when first met, starting
    // from 0.
    std::map<std::pair<uint32_t, uint32_t>, int> recordNumber;  // in order of first occurrence
    Position start = startingPosition();
    for (Move first : legalMoves(start)) {
        Position afterFirst = start;
        makeMove(afterFirst, first);
        for (Move second : legalMoves(afterFirst)) {
            Position afterSecond = afterFirst;
            makeMove(afterSecond, second);
            std::vector<Move> thirds = legalMoves(afterSecond);
            // Three third moves per pair are enough to pass a thousand positions and keep the text
            // short. The min stops resize from padding a shorter list with empty moves.
            thirds.resize(std::min<std::size_t>(thirds.size(), 3));
            for (Move third : thirds) {
                text += "[Game]\n";
                Position game = start;
                const Move moves[3] = {first, second, third};
                for (int ply = 0; ply < 3; ++ply) {
                    makeMove(game, moves[ply]);
                    text += coordinateText(moves[ply]);
                    // The size is taken before the insertion, so the first position gets 0. A key
                    // already present keeps its old number.
                    auto found = recordNumber.try_emplace({game.key.low, game.key.high},
                                                          int(recordNumber.size()));
                    int number = found.first->second;
                    // Number 0 is left out. The offset is taken before the separator is added, so
                    // it marks the end of the word, and it is stored on every meeting of such a
                    // position, not just the first.
                    if (number > 0 && number % 1000 == 0) progressOffsets.push_back(text.size());
                    text += ply == 2 ? "\n" : " ";
                }
            }
        }
    }
    // Record number 1000 is the 1001st distinct position; with fewer, no progress line would be
    // expected and the test would prove little.
    ASSERT_GE(recordNumber.size(), 1001u);
    std::string expected;
    for (std::size_t offset : progressOffsets) {
        char share[32];
        // Computed after the loop because the share needs the final length of the text. The format
        // keeps three significant digits.
        std::snprintf(share, sizeof share, "%.3g", double(offset) / double(text.size()) * 100);
        expected +=
            std::string("Assimilazione dati basi tattiche in corso , ") + share + "% completato\n";
    }
    expected += CLOSING_MESSAGES;
    BuildResult result = build(text, 0, 10);
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.book.size(), recordNumber.size());
}

// --- Stages -----------------------------------------------------------------------------------

TEST_F(MakeBook, PositionsCountedInSeveralStagesAreMerged) {
    // A buffer of three positions: stage 1 holds e4, e4 e5, e4 e5 Nf3; stage 2 d4, d4 d5, e4;
    // stage 3 e4 e5.
    writeFile("stadio.1", "the user's own file");
    const std::string text = "[a]\ne4 e5 Nf3\n[b]\nd4 d5\n[c]\ne4 e5\n";
    // Counts from different stages must be added before squaring: e4 is met once in stage 1 and
    // once in stage 2, which gives 2 * 2 = 4, where squaring per stage would give 1 + 1 = 2.
    BuildResult staged = build(text, 0, 10, 3);
    EXPECT_EQ(staged.output, CLOSING_MESSAGES);
    expectWellFormed(staged.book);
    // Seven moves are played, but e4 and e4 e5 occur twice, which leaves five positions.
    EXPECT_EQ(staged.book.size(), 5u);
    EXPECT_EQ(weightIn(staged.book, positionAfter("e2e4").key), 4);
    EXPECT_EQ(weightIn(staged.book, positionAfter("e2e4 e7e5").key), 4);
    EXPECT_EQ(weightIn(staged.book, positionAfter("e2e4 e7e5 g1f3").key), 1);
    EXPECT_EQ(weightIn(staged.book, positionAfter("d2d4").key), 1);
    EXPECT_EQ(weightIn(staged.book, positionAfter("d2d4 d7d5").key), 1);
    // Nothing is left behind, and a file of the stage's old name is not touched.
    EXPECT_EQ(directoryEntries(directory),
              (std::vector<std::string>{"games.pgn", "out.obk", "stadio.1"}));
    EXPECT_EQ(readFile("stadio.1"), "the user's own file");
}

TEST_F(MakeBook, AnyBufferSizeGivesTheSameBook) {
    // All games of two half-moves and a third of each, several times over: many positions are
    // met in many stages.
    std::string text;
    // The openings share first moves and some second positions, so the same keys come back in
    // different stages.
    const char* openings[] = {"e4 e5 Nf3", "e4 c5 Nf3", "d4 d5 c4", "d4 Nf6 c4", "c4 e5 Nc3",
                              "Nf3 d5 g3", "e4 e6 d4",  "e4 c6 d4", "d4 f5 g3",  "b3 e5 Bb2"};
    // Skipping by (i + round) % 3 leaves an opening in four or five of the seven rounds: the first
    // misses rounds 0, 3 and 6, the second only 2 and 5. The weights therefore differ, and a lost
    // or doubled count would show.
    for (int round = 0; round < 7; ++round)
        for (int i = 0; i < 10; ++i)
            if ((i + round) % 3 != 0) text += std::string("[g]\n") + openings[i] + "\n";
    BuildResult whole = build(text, 0, 10);
    // Saved now because the builds below overwrite out.obk.
    std::string wholeBytes = readFile("out.obk");
    ASSERT_GT(whole.book.size(), 20u);
    // The smallest buffer is full after a single position, the hardest case for merging; the whole
    // file is compared, so order and weights must both agree.
    for (int bufferRecords : {1, 2, 5, 13}) {
        BuildResult staged = build(text, 0, 10, bufferRecords);
        EXPECT_EQ(readFile("out.obk"), wholeBytes) << "buffer of " << bufferRecords;
    }
}

TEST_F(MakeBook, LastStageStopsReading) {
    // Two stages of two positions: the buffer fills again at Nc6 with one stage made, so reading
    // stops and d4 is never seen.
    BuildResult result = build("[a]\ne4 e5 Nf3 Nc6\n[b]\nd4\n", 0, 10, 2, 2);
    EXPECT_EQ(result.output, CLOSING_MESSAGES);
    expectWellFormed(result.book);
    // Reaching the stage limit keeps what was counted: the four positions of the first game are
    // written, not dropped.
    EXPECT_EQ(result.book.size(), 4u);
    EXPECT_EQ(weightIn(result.book, positionAfter("e2e4 e7e5 g1f3 b8c6").key), 1);
    EXPECT_EQ(weightIn(result.book, positionAfter("d2d4").key), 0);
}

// --- Real-world game files --------------------------------------------------------------------

struct GarbageCase {
    const char* name;
    std::string text;
    int firstBook;
    std::vector<const char*> present;  // positions (moves from the start) that must be in the book
    std::vector<const char*> absent;
};

std::string randomBytes(std::size_t count) {
    // The seed is fixed and the standard defines this generator's sequence, so a failure can be
    // repeated with the same bytes.
    std::mt19937 generator(20121);
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += char(generator() & 0xFF);
    return bytes;
}

// Hostile or odd text must neither stop the builder nor spill into the next game. An unreadable
// word ends its game, and the next tag line starts a fresh one. The NUL case passes its length,
// 15, because the string would otherwise end at the NUL; the random bytes are followed by a
// newline so that the tag after them begins a line.
std::vector<GarbageCase> garbageCases() {
    return {
        {"AnnotationGlyphEndsGame", "[a]\n1. e4 $1 e5\n", 0, {"e2e4"}, {"e2e4 e7e5"}},
        {"VariationEndsGame",
         "[a]\n1. e4 (1. d4 d5) e5\n[b]\n1. c4\n",
         0,
         {"e2e4", "c2c4"},
         {"d2d4", "e2e4 e7e5"}},
        {"NonAsciiNames",
         "[White \"Müller, Jürgen\"]\n[Black \"Ñandú\"]\n1.e4 e5\n",
         0,
         {"e2e4", "e2e4 e7e5"},
         {}},
        {"LatinOneWordEndsGame",
         "[White \"M\xFCller\"]\n1.e4 \xE9\xE8 e5\n",
         0,
         {"e2e4"},
         {"e2e4 e7e5"}},
        {"VeryLongTagLine",
         "[Event \"" + std::string(1 << 20, 'x') + " e4 e5\"]\n1.d4\n",
         0,
         {"d2d4"},
         {"e2e4"}},
        {"VeryLongMoveLine",
         "[a]\n" + repeated("Nf3 Nf6 Ng1 Ng8 ", 50000),
         0,
         {"g1f3", "g1f3 g8f6 f3g1 f6g8"},
         {}},
        {"HugeWord",
         "[a]\n" + std::string(200000, 'z') + " e4\n[b]\n1.d4\n",
         0,
         {"d2d4"},
         {"e2e4"}},
        {"LongMarkedWordOfFirstBook", "[a]\ne2e4" + std::string(300, '+') + "!\n", 1, {"e2e4"}, {}},
        {"LongUnmarkedWordOfFirstBook",
         "[a]\ne2e4" + std::string(300, '+') + "\n[b]\nd4!\n",
         1,
         {"d2d4"},
         {"e2e4"}},
        {"NulByteEndsTheWord", std::string("[a]\ne4\0junk e5\n", 15), 0, {"e2e4", "e2e4 e7e5"}, {}},
        {"BinaryGarbage", randomBytes(200000) + "\n[a]\n1.e4\n", 0, {"e2e4"}, {}},
        {"OnlyWhiteSpace", " \r\n\t\v\f \n", 0, {}, {"e2e4"}},
        {"TagWithoutLineEndAtEnd", "[a]\n1.e4\n[Event", 0, {"e2e4"}, {}},
    };
}

class GameFileGarbage : public MakeBook, public testing::WithParamInterface<GarbageCase> {};
TEST_P(GameFileGarbage, IsReadByTheRules) {
    const GarbageCase& c = GetParam();
    BuildResult result = build(c.text, c.firstBook, c.firstBook ? FIRST_BOOK_DEPTH : 10);
    // Searches for the last message only, since the compacting line is absent when the text yields
    // no position.
    EXPECT_NE(result.output.find("Procedura di creazione Libro terminata.\n"), std::string::npos);
    expectWellFormed(result.book);
    for (const char* moves : c.present)
        EXPECT_GE(weightIn(result.book, positionAfter(moves).key), 1) << "missing " << moves;
    for (const char* moves : c.absent)
        EXPECT_EQ(weightIn(result.book, positionAfter(moves).key), 0) << "unexpected " << moves;
}
INSTANTIATE_TEST_SUITE_P(Book, GameFileGarbage, testing::ValuesIn(garbageCases()),
                         caseName<GarbageCase>);

}  // namespace
