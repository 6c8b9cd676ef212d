/*
 * Shared helpers that let board tests name squares, moves and positions as text. positionFrom
 * builds a position, generatedMove matches coordinate text against the generator's list, and
 * playMoves applies the matches through makeMove. The tables they rely on are filled by a global
 * test environment before the first test runs.
 */
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "board/geometry.h"
#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "board/notation.h"
#include "tests/board/boardTestSupport.h"

namespace {

// Every test may use keys and geometry: the program fills them at start-up, the tests here.
class BoardTables : public testing::Environment {
public:
    void SetUp() override {
        initHashKeys();
        initGeometry();
    }
};
// Registered during static initialisation; googletest takes ownership of the object. SetUp runs
// only later, so static case tables hold text rather than built positions.
const testing::Environment* const boardTables = testing::AddGlobalTestEnvironment(new BoardTables);

}  // namespace

int squareAt(const std::string& text) {
    // The length test is needed because squareFromText ignores what follows two characters: "e2e4"
    // would pass as E2.
    return text.size() == 2 ? squareFromText(text.c_str()) : NO_SQUARE;
}

std::string coordinateText(Move move) {
    std::string text{char('a' + (moveFrom(move) & 7)), char('1' + (moveFrom(move) >> 3)),
                     char('a' + (moveTo(move) & 7)), char('1' + (moveTo(move) >> 3))};
    // The piece code indexes the string, whose blank fills code 0; a knight, code 2, adds "n".
    if (moveFlags(move) & MOVE_PROMOTION) text += " pnbrqk"[movePromotion(move)];
    return text;
}

Position positionFrom(const std::string& fields) {
    std::istringstream words(fields);
    std::string board, side, castling = "-", enPassant = "-";
    words >> board >> side >> castling >> enPassant;
    Position position = {};
    // A refusal is a non-fatal failure, so the position is returned to the caller even then. A
    // missing side means White.
    EXPECT_EQ(buildPosition(position, board.c_str(), side.empty() ? 'w' : side[0], castling.c_str(),
                            enPassant.c_str()),
              1)
        << "refused: " << fields;
    return position;
}

Move generatedMove(const Position& position, const std::string& text) {
    MoveList list;
    generateMoves(position, list);
    for (int i = 0; i < list.count; ++i)
        if (coordinateText(list.entries[i].move) == text) return list.entries[i].move;
    // Move 0 stands for "not in the list". A match is only pseudo-legal; makeMove decides
    // legality.
    return 0;
}

void playMoves(Position& position, const std::string& movesText) {
    std::istringstream words(movesText);
    std::string text;
    while (words >> text) {
        Move move = generatedMove(position, text);
        // A failed assertion returns from this function only: later moves are not played, but the
        // calling test goes on.
        ASSERT_NE(move, 0u) << text << " is not generated";
        ASSERT_EQ(makeMove(position, move), 1) << text << " is illegal";
    }
}

std::vector<Move> legalMoves(const Position& position) {
    MoveList list;
    generateMoves(position, list);
    std::vector<Move> legal;
    for (int i = 0; i < list.count; ++i) {
        // makeMove alters its position, so each candidate is tried on a fresh copy.
        Position next = position;
        if (makeMove(next, list.entries[i].move)) legal.push_back(list.entries[i].move);
    }
    return legal;
}

std::string makeScratchDirectory(const std::string& prefix) {
    namespace fs = std::filesystem;
    static std::mt19937 names{std::random_device{}()};
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    for (int attempt = 0; !error && attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", unsigned(names()));
        fs::path candidate = base / (prefix + suffix);
        // An existing directory gives false without an error, so another name is tried; a real
        // error ends the loop.
        if (fs::create_directory(candidate, error)) return candidate.string();
    }
    ADD_FAILURE() << "no scratch directory in " << base << ": " << error.message();
    return "";
}
