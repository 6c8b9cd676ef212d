/*
 * Checks how a position given as text becomes a playable record and the start of a game. The first
 * group calls setupPosition and examines the shared game state it writes: the current position,
 * the ply counters, the key history and the game-over flag. The tables then go through
 * buildPosition, which fills a record the caller owns, with one table for the side, castling and
 * en passant fields, one for the board text and one for positions that must be refused. Random and
 * null texts come last. An accepted position is mostly judged by its fields together with
 * positionIsConsistent, a refused one by the result 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "board/hashKeys.h"
#include "board/makeMove.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "search/searchManager.h"
#include "tests/board/boardTestSupport.h"

namespace {

constexpr const char* START_BOARD = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// setupPosition writes the game-control state; each test starts from the initial position.
class SetupPosition : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(setupPosition(START_BOARD, 'w', "KQkq", "-"), 1); }
};

// gameOver is raised before the second set-up, so the 0 expected afterwards can only come from
// that call and not from the fixture.
TEST_F(SetupPosition, InitialPositionStartsTheGameRecord) {
    gameOver = 1;
    ASSERT_EQ(setupPosition(START_BOARD, 'w', "KQkq", "-"), 1);
    EXPECT_EQ(currentPosition.castleRights, 15);
    EXPECT_EQ(currentPosition.sideToMove, WHITE);
    EXPECT_EQ(gamePly, 1);
    EXPECT_EQ(opponentSide, WHITE);
    EXPECT_EQ(gameOver, 0);
    ASSERT_GT(keyHistory.size(), 1u);
    EXPECT_TRUE(keyHistory[1] == currentPosition.key);
    // The two halves of the key are pinned as numbers, so a change to the hash keys or to what
    // goes into them fails here even when the program still agrees with itself.
    EXPECT_EQ(currentPosition.key.high, 0x6EE91652u);
    EXPECT_EQ(currentPosition.key.low, 0x33B45050u);
    EXPECT_EQ(std::memcmp(&startPosition, &currentPosition, sizeof(Position)), 0);
    EXPECT_TRUE(positionIsConsistent(currentPosition));
}

// With the move number left at its default, white to move gives ply 1 and black to move ply 2. The
// key is recorded at the index of that ply, hence keyHistory[2].
TEST_F(SetupPosition, BlackToMoveGivesTheSecondPly) {
    ASSERT_EQ(setupPosition("4k3/8/8/8/8/8/8/4K3", 'b', "-", "-"), 1);
    EXPECT_EQ(currentPosition.sideToMove, BLACK);
    EXPECT_EQ(gamePly, 2);
    EXPECT_EQ(opponentSide, BLACK);
    EXPECT_TRUE(keyHistory[2] == currentPosition.key);
}

// A set-up called directly, in the middle of a longer game, starts the record on its own: undo
// cannot reach back into the old game's moves, and the old search's line is no hint here.
TEST_F(SetupPosition, DirectCallStartsAConsistentRecord) {
    Position played = currentPosition;
    for (const char* move : {"e2e4", "e7e5", "g1f3", "b8c6"}) {
        Move m = generatedMove(played, move);
        ASSERT_TRUE(makeMove(played, m));
        // The move made at ply n is stored at index n - 1, so e2e4 goes to index 0 and gamePly
        // stands at 5 after the four moves. Storing must come before the increment.
        movesPlayed[std::size_t(gamePly - 1)] = m;
        ++gamePly;
    }
    currentPosition = played;
    // Plants a legal white move as the second move of the old root line, so that a leftover hint
    // would have something to show.
    gameSearch.main.pvTable[0][1] = generatedMove(played, "f1c4");
    ASSERT_EQ(setupPosition("4k3/8/8/8/8/8/8/4K3", 'b', "-", "-", 0, 30), 1);
    // Move 30 with black to move is ply 2 * 30 = 60. Since startPly is the same ply, the undo
    // below has no move to take back and must leave the position byte for byte as it was.
    EXPECT_EQ(gamePly, 60);
    EXPECT_EQ(startPly, gamePly);
    EXPECT_EQ(gameSearch.expectedReply(), 0u);
    const Position setUp = currentPosition;
    undoMoves(1);
    EXPECT_EQ(gamePly, 60);
    EXPECT_EQ(std::memcmp(&setUp, &currentPosition, sizeof(Position)), 0);
}

// The board has two white kings. gameOver is set to 1 first because a successful set-up would
// clear it, which makes a partly applied refusal visible.
TEST_F(SetupPosition, RefusalChangesNothing) {
    Position before = currentPosition;
    HashKey recorded = keyHistory[1];
    gameOver = 1;
    EXPECT_EQ(setupPosition("4k3/8/8/8/8/8/8/3KK3", 'b', "-", "-"), 0);
    EXPECT_EQ(std::memcmp(&before, &currentPosition, sizeof(Position)), 0);
    EXPECT_EQ(gamePly, 1);
    EXPECT_EQ(gameOver, 1);
    EXPECT_TRUE(keyHistory[1] == recorded);
}

struct FieldCase {
    const char* name;
    const char* board;
    char side;
    const char* castling;
    const char* enPassant;
    int sideToMove;
    int castleRights;
    const char* epSquare;  // "-" for none
};

// The rights are bits: K is 1, Q 2, k 4 and q 8, so "Kk" gives 5. A letter toggles its bit, which
// is why "KK" ends at 0, and a fifth letter is not read, or "KQkqK" would end at 14. A right is
// dropped unless its king and rook stand at home: with rooks only on h1 and a8, 1 + 8 = 9 remains.
// An en passant square stays only if it is empty, on the right rank for the side to move, and has
// an enemy pawn just beyond it; a capturer is not required.
const FieldCase fieldCases[] = {
    {"AllRights", START_BOARD, 'w', "KQkq", "-", WHITE, 15, "-"},
    {"NoRights", START_BOARD, 'w', "-", "-", WHITE, 0, "-"},
    {"TwoKingSides", START_BOARD, 'w', "Kk", "-", WHITE, 5, "-"},
    {"LetterTwiceCancels", START_BOARD, 'w', "KK", "-", WHITE, 0, "-"},
    {"OnlyFourLettersRead", START_BOARD, 'w', "KQkqK", "-", WHITE, 15, "-"},
    {"CapitalBIsWhite", START_BOARD, 'B', "-", "-", WHITE, 0, "-"},
    {"OtherSideIsWhite", START_BOARD, 'x', "-", "-", WHITE, 0, "-"},
    {"SmallBIsBlack", START_BOARD, 'b', "-", "-", BLACK, 0, "-"},
    {"RightWithoutRookDropped", "r3k3/8/8/8/8/8/8/4K2R", 'w', "KQkq", "-", WHITE, 9, "-"},
    {"RightsWithoutKingDropped", "r3k2r/8/8/8/8/8/8/R2K3R", 'w', "KQkq", "-", WHITE, 12, "-"},
    {"EnPassantKept", "4k3/8/8/3pP3/8/8/8/4K3", 'w', "-", "d6", WHITE, 0, "d6"},
    {"EnPassantKeptWithoutCapturer", "4k3/8/8/3p4/8/8/8/4K3", 'w', "-", "d6", WHITE, 0, "d6"},
    {"BlackEnPassantKept", "4k3/8/8/8/3Pp3/8/8/4K3", 'b', "-", "d3", BLACK, 0, "d3"},
    {"EnPassantWrongRankDropped", "4k3/8/8/3pP3/8/8/8/4K3", 'w', "-", "d3", WHITE, 0, "-"},
    {"EnPassantForTheMoverDropped", "4k3/8/8/8/3Pp3/8/8/4K3", 'w', "-", "d3", WHITE, 0, "-"},
    {"EnPassantWithoutPawnDropped", "4k3/8/8/4P3/8/8/8/4K3", 'w', "-", "d6", WHITE, 0, "-"},
    {"EnPassantOccupiedDropped", "4k3/8/3n4/3pP3/8/8/8/4K3", 'w', "-", "d6", WHITE, 0, "-"},
    {"EnPassantOwnPawnBeyondDropped", "4k3/8/8/3PP3/8/8/8/4K3", 'w', "-", "d6", WHITE, 0, "-"},
    {"EnPassantGarbage", "4k3/8/8/3pP3/8/8/8/4K3", 'w', "-", "z9", WHITE, 0, "-"},
    {"EnPassantFileOnly", "4k3/8/8/3pP3/8/8/8/4K3", 'w', "-", "d", WHITE, 0, "-"},
};

class SetupFields : public testing::TestWithParam<FieldCase> {};

TEST_P(SetupFields, ReadAsGiven) {
    const FieldCase& c = GetParam();
    Position position;
    ASSERT_EQ(buildPosition(position, c.board, c.side, c.castling, c.enPassant), 1);
    EXPECT_EQ(position.sideToMove, c.sideToMove);
    EXPECT_EQ(position.castleRights, c.castleRights);
    // The text is wrapped in a std::string because == on two char pointers would compare
    // addresses. 0 can mean no square, as an en passant target lies on the third or sixth rank.
    EXPECT_EQ(position.epSquare, std::string(c.epSquare) == "-" ? 0 : squareAt(c.epSquare));
    EXPECT_EQ(position.halfmoveClock, 0);
    EXPECT_EQ(position.lastMove, 0u);
    EXPECT_TRUE(positionIsConsistent(position));
}

INSTANTIATE_TEST_SUITE_P(Setup, SetupFields, testing::ValuesIn(fieldCases), caseName<FieldCase>);

struct BoardCase {
    const char* name;
    const char* board;
    const char* expected;  // the board as read, written back rank 8 first with no digits
};

// The piece code indexes the letters, 0 for empty up to 6 for the king. An empty square must not
// carry WHITE as its colour, or its dot would be shifted like a letter and the picture would not
// match.
std::string boardPicture(const Position& position) {
    std::string picture;
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            SquareContent content = position.squares[rank * 8 + file];
            char letter = ".pnbrqk"[content.piece];
            if (content.colour == WHITE) letter = char(letter - 'a' + 'A');
            picture += letter;
        }
        if (rank > 0) picture += '/';
    }
    return picture;
}

// Pieces and runs that do not fit before the end of the rank are skipped, not wrapped onto the
// next one. On the last rank further slashes leave the file where it is, so in "4K//////Q" the
// queen lands on f1, right beside the king.
const BoardCase boardCases[] = {
    {"Initial", START_BOARD,
     "rnbqkbnr/pppppppp/......../......../......../......../PPPPPPPP/RNBQKBNR"},
    {"ShortBoardLeavesTheRestEmpty", "4k3/8/8/8/8/8/8/K",
     "....k.../......../......../......../......../......../......../K......."},
    {"TextAfterTheFirstRankIgnored", "4k3/8/8/8/8/8/8/4K3/8/8/Q",
     "....k.../......../......../......../......../......../......../....K..."},
    {"ExtraSlashesAtTheBottomSkipped", "4k3/8/8/8/8/8/8/4K//////Q",
     "....k.../......../......../......../......../......../......../....KQ.."},
    {"PieceBeyondTheHFileSkipped", "rnbqkbnrr/8/8/8/8/8/8/4K3",
     "rnbqkbnr/......../......../......../......../......../......../....K..."},
    {"RunBeyondTheHFileSkipped", "4k3/8/8/8/8/8/8/K8",
     "....k.../......../......../......../......../......../......../K......."},
    {"ZeroAndNineSkipped", "4k09/8/8/8/8/8/8/4K3",
     "....k.../......../......../......../......../......../......../....K..."},
    {"OtherCharactersSkipped", "4k3/8/8/8/8/8/8/x4K3",
     "....k.../......../......../......../......../......../......../....K..."},
    // The longest text of a board: a piece and an empty square throughout, 71 characters.
    {"LongestTextReadWhole",
     "k1r1r1r1/1p1p1p1p/n1n1n1n1/1P1P1P1P/b1b1b1b1/1B1B1B1B/K1R1R1R1/1N1N1N1N",
     "k.r.r.r./.p.p.p.p/n.n.n.n./.P.P.P.P/b.b.b.b./.B.B.B.B/K.R.R.R./.N.N.N.N"},
};

class SetupBoard : public testing::TestWithParam<BoardCase> {};

TEST_P(SetupBoard, WalksTheTextInsideTheBoard) {
    const BoardCase& c = GetParam();
    Position position;
    ASSERT_EQ(buildPosition(position, c.board, 'w', "-", "-"), 1);
    EXPECT_EQ(boardPicture(position), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Setup, SetupBoard, testing::ValuesIn(boardCases), caseName<BoardCase>);

struct RefusedCase {
    const char* name;
    const char* board;
    char side;
};

// Each board breaks a rule of its own, such as the number of kings, pawns on an end rank or too
// many pieces of a kind: 8 + 2 queens are one more than the nine a list holds.
const RefusedCase refusedCases[] = {
    {"Empty", "", 'w'},
    {"Garbage", "hello world", 'w'},
    {"NoBlackKing", "8/8/8/8/8/8/8/4K3", 'w'},
    {"TwoWhiteKings", "4k3/8/8/8/8/8/8/3KK3", 'w'},
    {"TwoBlackKings", "3kk3/8/8/8/8/8/8/4K3", 'w'},
    {"PawnOnTheEighthRank", "P3k3/8/8/8/8/8/8/4K3", 'w'},
    {"PawnOnTheFirstRank", "4k3/8/8/8/8/8/8/p3K3", 'w'},
    {"TenQueens", "QQQQQQQQ/QQ6/8/8/8/8/8/k6K", 'w'},
    {"TenPawns", "4k3/8/8/8/P7/P7/PPPPPPPP/4K3", 'w'},
    {"SideNotToMoveInCheck", "4k3/8/8/8/8/8/8/4R1K1", 'w'},
    {"KingsSideBySide", "8/8/8/8/8/8/8/3Kk3", 'b'},
};

class SetupRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(SetupRefused, ReportsAnUnplayablePosition) {
    const RefusedCase& c = GetParam();
    Position position;
    EXPECT_EQ(buildPosition(position, c.board, c.side, "-", "-"), 0);
}

INSTANTIATE_TEST_SUITE_P(Setup, SetupRefused, testing::ValuesIn(refusedCases),
                         caseName<RefusedCase>);

TEST(Setup, SideToMoveMayBeInCheck) {
    Position position;
    ASSERT_EQ(buildPosition(position, "4k3/8/8/8/8/8/8/4R1K1", 'b', "-", "-"), 1);
    EXPECT_EQ(position.inCheck, 1);
    // The black pawns on g2 and h2 are needed: they shield the king on h1 from the queens on a8
    // and h8. Without them the side not to move would be in check and the position refused for
    // that instead.
    ASSERT_EQ(buildPosition(position, "QQQQQQQQ/Q7/8/8/8/8/6pp/K6k", 'w', "-", "-"), 1)
        << "nine queens still fit their list";
    EXPECT_EQ(position.pieceList[WHITE][QUEEN].count, 9);
}

// Texts of any characters and lengths: the sanitizers watch for a write outside the board, and
// whatever is accepted must be a sound record.
TEST(Setup, ArbitraryTextsStayInsideTheRecord) {
    // A fixed seed gives the same texts in each run, so a failure can be repeated.
    std::mt19937 random(20261215);
    const std::string alphabet = "pnbrqkPNBRQK0123456789/-x ";
    for (int round = 0; round < 3000; ++round) {
        std::string board;
        // Up to 89 characters, beyond the 71 of the longest regular board text.
        int length = int(random() % 90);
        for (int i = 0; i < length; ++i) board += alphabet[random() % alphabet.size()];
        // Random text seldom holds exactly one king of each colour, so every third text gets a
        // king in front and one behind to let more of them be accepted.
        if (round % 3 == 0) board = "4k3/" + board + "/4K3";
        std::string castling, enPassant;
        // The limit is drawn again before each letter, so the length varies up to six here, past
        // the four that are read, and up to three for the en passant text.
        for (int i = 0; i < int(random() % 7); ++i) castling += "KQkq-x"[random() % 6];
        for (int i = 0; i < int(random() % 4); ++i) enPassant += "a-h18e3d6"[random() % 9];
        Position position;
        if (buildPosition(position, board.c_str(), "wbx"[random() % 3], castling.c_str(),
                          enPassant.c_str())) {
            ASSERT_TRUE(positionIsConsistent(position)) << board;
        }
    }
}

// A null board is refused like an empty one for want of kings, while null castling and en passant
// texts simply mean none.
TEST(Setup, NullTextsReadAsEmpty) {
    Position position;
    EXPECT_EQ(buildPosition(position, nullptr, 'w', nullptr, nullptr), 0);
    ASSERT_EQ(buildPosition(position, "4k3/8/8/8/8/8/8/4K3", 'w', nullptr, nullptr), 1);
    EXPECT_EQ(position.castleRights, 0);
    EXPECT_EQ(position.epSquare, 0);
}

}  // namespace
