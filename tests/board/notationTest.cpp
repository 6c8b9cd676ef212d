/*
 * Feeds a table of short strings to squareFromText and compares the square it returns, or
 * NO_SQUARE, with the expected one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "board/notation.h"
#include "tests/board/boardTestSupport.h"

namespace {

struct SquareTextCase {
    const char* name;
    const char* text;
    int expected;
};

// Longer text is accepted for its first two characters, so "e2e4" gives E2, while "e" and "" must
// be refused at the terminator.
const SquareTextCase squareTextCases[] = {
    {"FirstCorner", "a1", A1},
    {"LastCorner", "h8", H8},
    {"Centre", "e4", E4},
    {"OnlyTheFirstTwoCount", "e2e4", E2},
    {"UpperCaseFile", "E4", NO_SQUARE},
    {"FileBeyondH", "i4", NO_SQUARE},
    {"RankZero", "a0", NO_SQUARE},
    {"RankNine", "a9", NO_SQUARE},
    {"RankFirst", "4e", NO_SQUARE},
    {"NoneMark", "-", NO_SQUARE},
    {"FileAlone", "e", NO_SQUARE},
    {"Empty", "", NO_SQUARE},
};

class SquareFromText : public testing::TestWithParam<SquareTextCase> {};

// The text sits in a buffer of exactly its length, so the sanitizers catch a look past its end.
TEST_P(SquareFromText, ReadsTwoCharactersAtMost) {
    const SquareTextCase& c = GetParam();
    // The terminator is counted, so "e" takes two bytes and the empty text one.
    const size_t size = std::strlen(c.text) + 1;
    std::unique_ptr<char[]> text(new char[size]);
    std::memcpy(text.get(), c.text, size);
    EXPECT_EQ(squareFromText(text.get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Notation, SquareFromText, testing::ValuesIn(squareTextCases),
                         caseName<SquareTextCase>);

}  // namespace
