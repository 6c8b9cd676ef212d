#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "book/book.h"
#include "eval/evaluate.h"
#include "game/config.h"
#include "game/gameControl.h"
#include "game/settings.h"
#include "search/hashTables.h"
#include "search/playingLevel.h"
#include "search/searchThreads.h"
#include "system/programFiles.h"
#include "tests/board/boardTestSupport.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory that stands for the program's directory while a case runs.
class ConfigurationFile : public testing::Test {
protected:
    void SetUp() override {
        std::string made = makeScratchDirectory("falconteConfig");
        ASSERT_FALSE(made.empty());
        directory = made;
        savedDir = programDir;
        std::snprintf(programDir, sizeof programDir, "%s/", made.c_str());
        playingStyle = 1;
        std::strcpy(startBookName, "Start.obk");
        std::strcpy(eliteBookName, "Elite.obk");
        ASSERT_EQ(setHashSize(1), 1);
        oneMegabyteEntries = transpositionEntries;
    }
    void TearDown() override {
        std::snprintf(programDir, sizeof programDir, "%s", savedDir.c_str());
        std::error_code ignored;
        fs::remove_all(directory, ignored);
        playingStyle = 1;
        std::strcpy(startBookName, "Start.obk");
        std::strcpy(eliteBookName, "Elite.obk");
        setHashSize(8);
    }
    void write(const fs::path& path, const std::string& text) {
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    // Reads the configuration and returns what it printed.
    std::string read() {
        testing::internal::CaptureStdout();
        readConfiguration();
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    // Table entries for a hash budget, as setHashSize gives them.
    uint32_t entriesFor(int megabytes) {
        uint32_t now = transpositionEntries;
        setHashSize(megabytes);
        uint32_t entries = transpositionEntries;
        (void)now;
        return entries;
    }

    fs::path directory;
    std::string savedDir;
    uint32_t oneMegabyteEntries = 0;
};

struct ConfigCase {
    const char* name;
    std::string text;
    int style;
    const char* startBook;
    const char* eliteBook;
    int hashMegabytes;  // 0: the tables keep their size
};

const std::string LONG_NAME(150, 'n');

// Text as UTF-16 code units, little-endian unless asked, one unit for each character of text
// (ASCII and Latin-1 characters, such as a file saved by Notepad holds).
std::string utf16Units(const std::string& text, int bigEndian = 0) {
    std::string units;
    for (char c : text) {
        if (bigEndian) units += '\0';
        units += c;
        if (!bigEndian) units += '\0';
    }
    return units;
}

// A settings file as Notepad saves it as "Unicode": the byte-order mark, then the text.
std::string utf16(const std::string& text, int bigEndian = 0) {
    return (bigEndian ? std::string("\xFE\xFF") : std::string("\xFF\xFE")) +
           utf16Units(text, bigEndian);
}

const ConfigCase configCases[] = {
    {"TypicalFile",
     "# Falconte\nSTILE 2\nBOOK_Start mine.obk\nBOOK_Elite best.obk\nTABELLA_HASH 2\n", 2,
     "mine.obk", "best.obk", 2},
    {"OnlyHash", "TABELLA_HASH 4\n", 1, "Start.obk", "Elite.obk", 4},
    {"StyleThreeBecomesOne", "STILE 3\n", 1, "Start.obk", "Elite.obk", 0},
    {"StyleZeroBecomesOne", "STILE 0\n", 1, "Start.obk", "Elite.obk", 0},
    {"HashThenCommentOnOneLine", "TABELLA_HASH 2 # STILE 2\nBOOK_Elite e.obk\n", 1, "Start.obk",
     "e.obk", 2},
    {"HashValueThenKeyOnSameLine", "TABELLA_HASH 2 STILE 2\n", 2, "Start.obk", "Elite.obk", 2},
    {"BookNameTakesOneWordRestSkipped", "BOOK_Start a.obk STILE 2\nBOOK_Elite b.obk\n", 1, "a.obk",
     "b.obk", 0},
    {"UnknownKeySkipsItsLine", "FOO STILE 2\nSTILE 2\n", 2, "Start.obk", "Elite.obk", 0},
    {"KeysAreCaseSensitive", "stile 2\nStile 2\n", 1, "Start.obk", "Elite.obk", 0},
    {"EmptyFile", "", 1, "Start.obk", "Elite.obk", 0},
    {"UnreadableNumberStopsReading", "STILE x\nBOOK_Start a.obk\n", 1, "Start.obk", "Elite.obk", 0},
    {"SettingsBeforeBadNumberStay", "STILE 2\nTABELLA_HASH lots\nBOOK_Start a.obk\n", 2,
     "Start.obk", "Elite.obk", 0},
    {"HashOutOfRangeKeepsTables", "TABELLA_HASH 99999\nSTILE 2\n", 2, "Start.obk", "Elite.obk", 0},
    {"LongBookNameCut", "BOOK_Start " + LONG_NAME + "\n", 1, "", "Elite.obk", 0},
    {"KeyAtEndOfFileWithoutValue", "STILE 2\nBOOK_Elite", 2, "Start.obk", "Elite.obk", 0},
    {"CommentWordMidLine", "STILE 2 #x\n#STILE 1\nBOOK_Start c.obk", 2, "c.obk", "Elite.obk", 0},
    // Notepad's UTF-8 files begin with a byte-order mark; the first line's setting still counts.
    {"ByteOrderMarkBeforeFirstKey", "\xEF\xBB\xBFSTILE 2\r\nTABELLA_HASH 2\r\n", 2, "Start.obk",
     "Elite.obk", 2},
    {"ByteOrderMarkBeforeComment", "\xEF\xBB\xBF# Falconte\r\nSTILE 2\r\n", 2, "Start.obk",
     "Elite.obk", 0},
    {"ByteOrderMarkOnlyFile", "\xEF\xBB\xBF", 1, "Start.obk", "Elite.obk", 0},
    // Only the whole mark is skipped: a part of one is the start of an unknown word.
    {"PartOfAByteOrderMarkIsAWord", "\xEF\xBBSTILE 2\nBOOK_Start d.obk\n", 1, "d.obk", "Elite.obk",
     0},
    // Notepad's "Unicode" is UTF-16 with a byte-order mark; big-endian is its "Unicode big endian".
    {"Utf16LittleEndian",
     utf16("# Falconte\r\nSTILE 2\r\nBOOK_Start mine.obk\r\nBOOK_Elite best.obk\r\n"
           "TABELLA_HASH 2\r\n"),
     2, "mine.obk", "best.obk", 2},
    {"Utf16BigEndian", utf16("STILE 2\r\nTABELLA_HASH 4\r\n", 1), 2, "Start.obk", "Elite.obk", 4},
    {"Utf16MarkOnlyFile", "\xFF\xFE", 1, "Start.obk", "Elite.obk", 0},
    // A name outside ASCII is read as UTF-8, the way the program opens file names.
    {"Utf16BookNameOutsideAscii", utf16("BOOK_Start libr\xE8.obk\r\n"), 1, "libr\xC3\xA8.obk",
     "Elite.obk", 0},
    {"Utf16SurrogatePairIsOneCharacter",
     utf16("BOOK_Elite ") + std::string("\x3D\xD8\x00\xDE", 4) + utf16Units(".obk"), 1, "Start.obk",
     "\xF0\x9F\x98\x80.obk", 0},
    {"Utf16LoneSurrogateReplaced",
     utf16("BOOK_Elite ") + std::string("\x3D\xD8", 2) + utf16Units(".obk"), 1, "Start.obk",
     "\xEF\xBF\xBD.obk", 0},
    {"Utf16OddLastByteDropped", utf16("BOOK_Start a.obk") + "x", 1, "a.obk", "Elite.obk", 0},
    // Without its mark the text is not taken for UTF-16: the zeros end every word.
    {"Utf16WithoutMarkSetsNothing", utf16Units("STILE 2\r\nBOOK_Start a.obk\r\n"), 1, "Start.obk",
     "Elite.obk", 0},
};

class ConfigurationKeys : public ConfigurationFile,
                          public testing::WithParamInterface<ConfigCase> {};

TEST_P(ConfigurationKeys, SetTheSettings) {
    const ConfigCase& c = GetParam();
    write(directory / "Falconte.cfg", c.text);
    EXPECT_EQ(read(), "");
    EXPECT_EQ(playingStyle, c.style);
    std::string expectedStart = c.startBook[0] ? c.startBook : LONG_NAME.substr(0, 99);
    EXPECT_EQ(std::string(startBookName), expectedStart);
    EXPECT_EQ(std::string(eliteBookName), c.eliteBook);
    uint32_t entries = transpositionEntries;
    if (c.hashMegabytes == 0)
        EXPECT_EQ(entries, oneMegabyteEntries);
    else
        EXPECT_EQ(entries, entriesFor(c.hashMegabytes));
}

INSTANTIATE_TEST_SUITE_P(Configuration, ConfigurationKeys, testing::ValuesIn(configCases),
                         caseName<ConfigCase>);

// The search's threads: a count above 0 is taken, anything else leaves the one thread.
TEST_F(ConfigurationFile, ThreadsKeyTakesACountAboveZero) {
    const struct {
        std::string text;
        int threads;
    } cases[] = {{"THREADS 3\n", 3},  {utf16("THREADS 3\r\n"), 3},    {"THREADS 0\n", 1},
                 {"THREADS -2\n", 1}, {"THREADS many\nSTILE 2\n", 1}, {"# THREADS 3\n", 1}};
    for (const auto& c : cases) {
        setSearchThreads(1);
        write(directory / "Falconte.cfg", c.text);
        EXPECT_EQ(read(), "");
        EXPECT_EQ(searchThreadCount(), c.threads) << c.text;
    }
    setSearchThreads(1);
}

// A level: a rating turns the limit on, the nearest end of the levels' range for one outside it;
// 0 turns it off; a negative or unreadable value changes nothing.
TEST_F(ConfigurationFile, LevelKeyChoosesALevel) {
    const struct {
        std::string text;
        int limited;
        int elo;
        int style;
    } cases[] = {
        {"LIVELLO_ELO 1200\n", 1, 1200, 1},
        {"LIVELLO_ELO 1200 # un principiante\nSTILE 2\n", 1, 1200, 2},
        {utf16("LIVELLO_ELO 900\r\n"), 1, 900, 1},
        {"LIVELLO_ELO 100\n", 1, MIN_LEVEL_ELO, 1},
        {"LIVELLO_ELO 99999\n", 1, MAX_LEVEL_ELO, 1},
        {"LIVELLO_ELO 1200\nLIVELLO_ELO 0\n", 0, 1200, 1},
        {"LIVELLO_ELO -1\nSTILE 2\n", 0, DEFAULT_LEVEL_ELO, 2},
        {"LIVELLO_ELO forte\nSTILE 2\n", 0, DEFAULT_LEVEL_ELO, 1},
    };
    for (const auto& c : cases) {
        resetSettings();
        write(directory / "Falconte.cfg", c.text);
        EXPECT_EQ(read(), "");
        EXPECT_EQ(levelLimited, c.limited) << c.text;
        EXPECT_EQ(levelElo, c.elo) << c.text;
        EXPECT_EQ(gameLevelElo(), c.limited ? c.elo : 0) << c.text;
        EXPECT_EQ(playingStyle, c.style) << c.text;
    }
    resetSettings();
}

// Read from an empty current directory; the build puts a settings file beside the tests.
TEST_F(ConfigurationFile, MissingEverywhereReportedWithoutLineEnd) {
    fs::path previous = fs::current_path();
    fs::create_directory(directory / "cwd");
    fs::current_path(directory / "cwd");
    std::string output = read();
    fs::current_path(previous);
    EXPECT_EQ(output, "Errore(manca il file Falconte.cfg)");
    EXPECT_EQ(playingStyle, 1);
    EXPECT_STREQ(startBookName, "Start.obk");
}

// An interface reads whole lines: the message must not swallow the engine's next one.
TEST_F(ConfigurationFile, MissingReportedOnALineOfItsOwnInXboardMode) {
    fs::path previous = fs::current_path();
    fs::create_directory(directory / "cwd");
    fs::current_path(directory / "cwd");
    xboardMode = 1;
    std::string output = read();
    xboardMode = 0;
    fs::current_path(previous);
    EXPECT_EQ(output, "Errore(manca il file Falconte.cfg)\n");
}

TEST_F(ConfigurationFile, CurrentDirectoryWhenNotNextToProgram) {
    fs::path previous = fs::current_path();
    fs::create_directory(directory / "cwd");
    write(directory / "cwd" / "Falconte.cfg", "STILE 2\n");
    fs::current_path(directory / "cwd");
    std::string output = read();
    fs::current_path(previous);
    EXPECT_EQ(output, "");
    EXPECT_EQ(playingStyle, 2);
}

TEST_F(ConfigurationFile, ProgramDirectoryComesFirst) {
    fs::path previous = fs::current_path();
    fs::create_directory(directory / "cwd");
    write(directory / "cwd" / "Falconte.cfg", "STILE 1\n");
    write(directory / "Falconte.cfg", "STILE 2\n");
    fs::current_path(directory / "cwd");
    std::string output = read();
    fs::current_path(previous);
    EXPECT_EQ(output, "");
    EXPECT_EQ(playingStyle, 2);
}

// Whether there is a settings file, as UCI asks before its handshake, and whether reading finds
// one: the two agree wherever the file lies, and wherever it does not.
TEST_F(ConfigurationFile, PresenceAndReadingAgreeWhereverTheFileLies) {
    const struct {
        const char* name;
        const char* folder;  // under the scratch directory; null for no file
    } cases[] = {{"BesideTheProgram", "."},
                 {"BesideTheLinkedProgram", "linked"},
                 {"InTheCurrentDirectory", "cwd"},
                 {"Nowhere", nullptr}};
    const std::string savedLinkedDir = linkedProgramDir;
    fs::create_directory(directory / "linked");
    fs::create_directory(directory / "cwd");
    std::snprintf(linkedProgramDir, sizeof linkedProgramDir, "%s/",
                  (directory / "linked").string().c_str());
    fs::path previous = fs::current_path();
    fs::current_path(directory / "cwd");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* folder : {".", "linked", "cwd"})
            fs::remove(directory / folder / "Falconte.cfg");
        if (c.folder != nullptr) write(directory / c.folder / "Falconte.cfg", "STILE 2\n");
        playingStyle = 1;
        const int present = c.folder != nullptr;
        EXPECT_EQ(settingsFilePresent(), present);
        EXPECT_EQ(read(), present ? "" : "Errore(manca il file Falconte.cfg)");
        EXPECT_EQ(playingStyle, present ? 2 : 1);
    }
    fs::current_path(previous);
    std::snprintf(linkedProgramDir, sizeof linkedProgramDir, "%s", savedLinkedDir.c_str());
}

}  // namespace
