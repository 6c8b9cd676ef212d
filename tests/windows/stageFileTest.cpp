// The stages of a large book go to a temporary file in the user's temporary folder (the C
// library's tmpfile() would make it in the root of the drive, where a user may not write). It
// must be gone once the book is made.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "book/makeBook.h"
#include "tests/board/boardTestSupport.h"
#include "tests/book/bookTestSupport.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> temporaryFiles() {
    char folder[MAX_PATH + 1];
    std::set<std::string> names;
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH) return names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

class StageFile : public ScratchDirectory {};

TEST_F(StageFile, StagesOnDiskGiveTheBookAndLeaveNoFile) {
    // Three games, each position once per game: a buffer of two positions makes four stages.
    writeFile("games.pgn", "[a]\ne4 e5 Nf3\n[b]\nd4 d5\n[c]\ne4 e5\n");
    std::set<std::string> before = temporaryFiles();
    testing::internal::CaptureStdout();
    buildBook(startingPosition(), "games.pgn", "out.obk", 0, 10, 2, MAX_STAGE_FILES);
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Procedura di creazione Libro terminata.\n"), std::string::npos);

    std::vector<BookEntry> book = readBookEntries("out.obk");
    EXPECT_EQ(book.size(), 5u);
    EXPECT_EQ(weightIn(book, positionAfter("e2e4").key), 4);
    EXPECT_EQ(weightIn(book, positionAfter("e2e4 e7e5").key), 4);
    EXPECT_EQ(weightIn(book, positionAfter("e2e4 e7e5 g1f3").key), 1);
    EXPECT_EQ(weightIn(book, positionAfter("d2d4 d7d5").key), 1);
    EXPECT_EQ(temporaryFiles(), before);
    EXPECT_EQ(directoryEntries(directory), (std::vector<std::string>{"games.pgn", "out.obk"}));
}

}  // namespace
