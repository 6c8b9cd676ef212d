/*
 * Checks how the search ranks moves: the scores given to generated moves and captures, and the
 * order in which the best ones are then picked. Most tests build a position, run the generator and
 * the scoring one after the other, and compare moves and scores as text or look up one entry. Hash
 * move, killers and history are planted in the fixture before the list is built, since scoring
 * reads them at that moment. The picking tests need no board: they use hand-scored lists and a
 * plain selection step as the yardstick.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "board/captures.h"
#include "board/makeMove.h"
#include "board/moveGen.h"
#include "search/moveOrdering.h"
#include "search/searchManager.h"
#include "tests/board/boardTestSupport.h"

namespace {

// The moves as the search takes them: generated, then scored from the search's tables, which
// every test starts and ends with empty.
class OrderedMoves : public testing::Test {
protected:
    void SetUp() override { clearOrdering(); }
    // The stored best move of the node being ordered, 0 = none.
    Move hashMove = 0;
    // The thread whose killers and history order the moves.
    std::unique_ptr<SearchThread> thread = std::make_unique<SearchThread>();
    SearchThread& worker() { return *thread; }
    void clearOrdering() {
        hashMove = 0;
        // sizeof yields the size of the whole table only while the member is an array; were it
        // changed to a pointer, this would clear just a few bytes.
        std::memset(worker().killerMoves, 0, sizeof worker().killerMoves);
        std::memset(worker().historyTable, 0, sizeof worker().historyTable);
    }
    // generateMoves, then scoreMoves: the list a node of the search picks from.
    void orderedMoves(const Position& position, MoveList& list) {
        // Scoring works on the entries already in the list, so generation has to come first. Both
        // steps run again on each call, which lets a test change the hash move or a table and
        // score the same position anew.
        generateMoves(position, list);
        worker().scoreMoves(position, list, hashMove);
    }
    // Writes "move:score" pairs separated by spaces, in list order, so that one string comparison
    // covers the moves, their scores, their order and their number. An empty list gives an empty
    // string.
    static std::string listText(const MoveList& list) {
        std::string text;
        for (int i = 0; i < list.count; ++i) {
            if (i > 0) text += ' ';
            text +=
                coordinateText(list.entries[i].move) + ":" + std::to_string(list.entries[i].score);
        }
        return text;
    }
    // The pointer leads into the caller's list: it gives access to the entries behind the match,
    // and after the list is filled again the move has to be looked up again. A promotion is found
    // only with its piece letter, as in "e7e8q"; an absent move gives null.
    static const ScoredMove* find(const MoveList& list, const std::string& text) {
        for (int i = 0; i < list.count; ++i)
            if (coordinateText(list.entries[i].move) == text) return &list.entries[i];
        return nullptr;
    }
};

TEST_F(OrderedMoves, BlackPawnsMirrorWhite) {
    Position position = positionFrom("7k/p7/8/8/8/8/3p4/2R1R2K b - -");
    MoveList list;
    orderedMoves(position, list);
    // The king's moves come after the pawn's, and lowering the count hides them from listText. The
    // 14 are three target squares with four promotion pieces each, plus the two advances of the
    // a-pawn.
    list.count = 14;  // the pawn moves
    // A queen promotion scores 2 * 666666 = 1333332; rook, bishop and knight score 666666 plus 50,
    // 40 and 30. Taking a rook on c1 or e1 adds nothing to that.
    EXPECT_EQ(listText(list),
              "d2d1q:1333332 d2d1r:666716 d2d1b:666706 d2d1n:666696 "
              "d2c1q:1333332 d2c1r:666716 d2c1b:666706 d2c1n:666696 "
              "d2e1q:1333332 d2e1r:666716 d2e1b:666706 d2e1n:666696 a7a6:0 a7a5:0");
    // Entry 4 is d2c1q, the first one after the four promotions on d1.
    EXPECT_EQ(moveFlags(list.entries[4].move), MOVE_PAWN | MOVE_PROMOTION | MOVE_CAPTURE);
}

TEST_F(OrderedMoves, CheckEvasionsWithScores) {
    Position position = positionFrom("1k6/8/2B5/8/8/5n2/8/R3K2R w KQ -");
    ASSERT_EQ(position.inCheck, 1);
    MoveList list;
    orderedMoves(position, list);
    // The bishop takes the knight for 600 - 620 / 8 + 666666 = 667189, the division dropping its
    // fraction. Entry 5, e1c1, is castling, which the generator lists even in check.
    EXPECT_EQ(listText(list), "c6f3:667189 e1e2:0 e1f2:0 e1d1:0 e1f1:0 e1c1:0");
    Position trial = position;
    // makeMove is what rejects the illegal move, by returning 0. It works on a copy, so the
    // position under test stays as it was.
    EXPECT_EQ(makeMove(trial, list.entries[5].move), 0) << "castling out of check";
}

TEST_F(OrderedMoves, BlockAndCaptureEndASliderCheck) {
    Position position = positionFrom("4k3/8/8/8/8/8/8/r3K2N w - -");
    MoveList list;
    orderedMoves(position, list);
    // The rook on a1 checks along the rank: only king steps off the rank remain
    EXPECT_EQ(listText(list), "e1d2:0 e1e2:0 e1f2:0");
    Position withBlocker = positionFrom("4k3/8/8/8/8/1N6/8/r3K3 w - -");
    orderedMoves(withBlocker, list);
    // Taking the rook scores 1000 - 600 / 8 + 666666 = 667591, while the block on c1 is a quiet
    // move with 0. The list is the one used above, so the exact text also shows that generating
    // starts it afresh instead of appending.
    EXPECT_EQ(listText(list), "b3c1:0 b3a1:667591 e1d2:0 e1e2:0 e1f2:0")
        << "knight capture and block come before the king";
}

struct PromotionCase {
    const char* name;
    const char* fields;
    const char* move;
    // The flags expected on each finished entry. The test removes MOVE_PROMOTION from them to
    // build the hash move.
    int flags;
};

const PromotionCase promotionCases[] = {
    {"Advance", "3r3k/4P3/8/8/8/8/8/K7 w - -", "e7e8", MOVE_PAWN | MOVE_PROMOTION},
    {"Capture", "3r3k/4P3/8/8/8/8/8/K7 w - -", "e7d8", MOVE_PAWN | MOVE_PROMOTION | MOVE_CAPTURE},
    {"BlackAdvance", "7k/8/8/8/8/8/4p3/K2R4 b - -", "e2e1", MOVE_PAWN | MOVE_PROMOTION},
};

class Promotion : public OrderedMoves, public testing::WithParamInterface<PromotionCase> {};

TEST_P(Promotion, FourEntriesQueenFirst) {
    const PromotionCase& c = GetParam();
    Position position = positionFrom(c.fields);
    std::string move = c.move;
    // The hash move as the generator first writes the entry, before it becomes a promotion
    hashMove = makeMoveValue(squareAt(move.substr(0, 2)), squareAt(move.substr(2, 2)),
                             c.flags & ~MOVE_PROMOTION, 0);
    MoveList list;
    orderedMoves(position, list);
    const char pieces[] = "qrbn";
    const int scores[] = {1333332, 666716, 666706, 666696};
    // The four promotions of one move stand side by side, queen first, so finding the queen's
    // entry is enough to reach the other three as first[1] to first[3].
    const ScoredMove* first = find(list, move + "q");
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 4; ++i) {
        const ScoredMove& entry = first[i];
        EXPECT_EQ(coordinateText(entry.move), move + pieces[i]);
        EXPECT_EQ(moveFlags(entry.move), c.flags);
        EXPECT_EQ(entry.score, scores[i]) << "no capture or hash-move score on a promotion";
    }
}

INSTANTIATE_TEST_SUITE_P(OrderedMoves, Promotion, testing::ValuesIn(promotionCases),
                         caseName<PromotionCase>);

TEST_F(OrderedMoves, LosingCaptureScoresLikeAQuietMove) {
    Position position = positionFrom("4k3/4p3/3p4/8/8/8/8/3RK3 w - -");
    Move capture = generatedMove(position, "d1d6");
    ASSERT_NE(capture, 0u);
    MoveList list;
    orderedMoves(position, list);
    // The rook (1000) would take a pawn (200) that the e7 pawn defends. The exchange loses
    // material, so the capture gets no capture score and falls through to killers and history,
    // both still empty here.
    EXPECT_EQ(find(list, "d1d6")->score, 0);

    // History is indexed by from * 64 + to: d1 is 3 and d6 is 43, giving entry 3 * 64 + 43 = 235.
    worker().historyTable[squareAt("d1") * 64 + squareAt("d6")] = 57;
    orderedMoves(position, list);
    EXPECT_EQ(find(list, "d1d6")->score, 57);

    // Slot 1 is the second killer. Its score replaces the history value instead of adding to it:
    // the 57 is still in the table, yet the result is exactly 266666.
    worker().killerMoves[WHITE][1] = capture;
    orderedMoves(position, list);
    EXPECT_EQ(find(list, "d1d6")->score, 266666);

    // Unlike the killer score, the hash move's bonus is added on top of what the move already has.
    hashMove = capture;
    orderedMoves(position, list);
    EXPECT_EQ(find(list, "d1d6")->score, 266666 + 3333330);
}

TEST_F(OrderedMoves, KillersByRankAndOnlyForTheirSide) {
    Position position = positionFrom(START_FIELDS);
    // Killer slots 0, 1 and 2 are worth 399999, 266666 and 133333, that is (3 - slot) * 133333.
    worker().killerMoves[WHITE][0] = generatedMove(position, "g1f3");
    worker().killerMoves[WHITE][2] = generatedMove(position, "e2e4");
    worker().killerMoves[BLACK][0] = generatedMove(position, "d2d4");  // another side's killer
    // Same squares as the quiet b1c3 but with a capture flag, so it must not match the generated
    // move.
    worker().killerMoves[WHITE][1] = makeMoveValue(squareAt("b1"), squareAt("c3"), MOVE_CAPTURE, 0);
    MoveList list;
    orderedMoves(position, list);
    EXPECT_EQ(find(list, "g1f3")->score, 399999);
    EXPECT_EQ(find(list, "e2e4")->score, 133333);
    EXPECT_EQ(find(list, "d2d4")->score, 0);
    EXPECT_EQ(find(list, "b1c3")->score, 0) << "moves match as whole values, flags included";
}

struct CaptureScoreCase {
    const char* name;
    const char* fields;
    const char* move;
    // Written as the victim's value, less an eighth of the capturer's, plus 666666: a queen worth
    // 1800 costs 225 and a king worth 20000 costs 2500. En passant counts a victim of 0 because
    // its target square is empty. A capture that loses the exchange is expected at 0.
    int score;
};

const CaptureScoreCase captureScoreCases[] = {
    {"PawnTakesKnight", "4k3/8/8/3n4/4P3/8/8/4K3 w - -", "e4d5", 600 - 25 + 666666},
    {"QueenTakesUndefendedPawn", "4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", 200 - 225 + 666666},
    {"QueenTakesDefendedPawn", "4k3/4p3/3p4/8/8/8/8/3QK3 w - -", "d1d6", 0},
    {"KingTakesUndefendedPawn", "4k3/8/8/8/8/8/3p4/4K3 w - -", "e1d2", 200 - 2500 + 666666},
    {"KingTakesDefendedPawn", "4k3/8/8/8/8/3p4/2p5/2K5 w - -", "c1c2", 0},
    {"EnPassantIsExchanged", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 0 - 25 + 666666},
};

class CaptureScore : public OrderedMoves, public testing::WithParamInterface<CaptureScoreCase> {};

TEST_P(CaptureScore, WinningOrHoldingCapturesFirst) {
    const CaptureScoreCase& c = GetParam();
    MoveList list;
    orderedMoves(positionFrom(c.fields), list);
    const ScoredMove* entry = find(list, c.move);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->score, c.score);
}

INSTANTIATE_TEST_SUITE_P(OrderedMoves, CaptureScore, testing::ValuesIn(captureScoreCases),
                         caseName<CaptureScoreCase>);

TEST_F(OrderedMoves, HashMoveBonusOnTopOfCaptureScore) {
    Position position = positionFrom("4k3/8/8/3n4/4P3/8/8/4K3 w - -");
    hashMove = generatedMove(position, "e4d5");
    MoveList list;
    orderedMoves(position, list);
    // The sum is 4000571: the capture keeps its own 667241 and the bonus comes on top. The quiet
    // e4e5 shows that the bonus goes to the hash move alone.
    EXPECT_EQ(find(list, "e4d5")->score, 600 - 25 + 666666 + 3333330);
    EXPECT_EQ(find(list, "e4e5")->score, 0);
}

// The captures of the quiescence search, generated, then scored and sifted at a given threshold.
class OrderedCaptures : public testing::Test {
protected:
    // Returns what is left after scoreCaptures, which removes entries from the list as well as
    // scoring them. An empty string therefore means that no capture passed the threshold.
    static std::string capturesAt(const Position& position, int threshold) {
        MoveList list;
        generateCaptures(position, list);
        scoreCaptures(position, list, threshold);
        std::string text;
        for (int i = 0; i < list.count; ++i) {
            if (i > 0) text += ' ';
            text +=
                coordinateText(list.entries[i].move) + ":" + std::to_string(list.entries[i].score);
        }
        return text;
    }
};

TEST_F(OrderedCaptures, LosingAndEvenCapturesAreLeftOut) {
    // The first capture gives a rook for a pawn and the second trades rook for rook for a gain of
    // 0. Neither exceeds the threshold of 0, so equality is not enough; the undefended pawn in the
    // third gains 200 and stays.
    EXPECT_EQ(capturesAt(positionFrom("4k3/8/4p3/3p4/8/8/8/3RK3 w - -"), 0), "");
    EXPECT_EQ(capturesAt(positionFrom("3rk3/8/8/3r4/8/8/8/3RK3 w - -"), 0), "");
    EXPECT_EQ(capturesAt(positionFrom("4k3/8/8/3p4/8/8/8/3RK3 w - -"), 0), "d1d5:200");
}

TEST_F(OrderedCaptures, PromotionAdvanceAsQueenOnly) {
    Position position = positionFrom("4k3/7P/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(capturesAt(position, 0), "h7h8q:10000");
    // The threshold of 100 takes twice its value off the promotion's 10000. An ordinary capture
    // keeps its plain exchange value, as the 200 at threshold 150 in
    // VictimBelowThresholdIsNotExchanged shows.
    EXPECT_EQ(capturesAt(position, 100), "h7h8q:9800") << "empty target not exchanged";
    EXPECT_EQ(capturesAt(position, 9800), "");
}

TEST_F(OrderedCaptures, OrderByKindThenList) {
    Position position = positionFrom("4k3/8/3p4/1r6/2P1N3/8/R2b4/4K3 w - -");
    // Entries stay in the order pawn, knight, rook, king whatever they score: the knight's 200
    // stands before its own 620. Scoring does not sort the list.
    EXPECT_EQ(capturesAt(position, 0), "c4b5:1000 e4d6:200 e4d2:620 a2d2:620 e1d2:620");
}

TEST_F(OrderedCaptures, VictimBelowThresholdIsNotExchanged) {
    Position position = positionFrom("4k3/8/8/3p4/8/8/8/3RK3 w - -");
    EXPECT_EQ(capturesAt(position, 150), "d1d5:200");
    EXPECT_EQ(capturesAt(position, 250), "") << "the pawn is worth less than the threshold";
}

TEST_F(OrderedCaptures, KingCaptureIsListed) {
    // Black's pinned rook strays in a quiescence line, leaving its king to the white rook
    Position position = positionFrom("4k3/P3r3/8/8/8/8/4R3/4K3 b - -");
    Position line = position;
    // makeCapture returns 1 although the move exposes its own king, so such a line is refuted only
    // by the king capture that follows.
    ASSERT_EQ(makeCapture(line, makeMoveValue(squareAt("e7"), squareAt("a7"), MOVE_CAPTURE, 0)), 1);
    EXPECT_EQ(capturesAt(line, 5000), "e2e8:20000");
}

// A list whose move i is i + 1, scored as given.
MoveList listOf(const std::vector<int>& scores) {
    MoveList list;
    list.count = int(scores.size());
    for (int i = 0; i < list.count; ++i) list.entries[i] = {Move(i + 1), scores[i]};
    return list;
}

// The moves in the order pickNextMove takes them, picking every entry in turn.
std::vector<Move> pickedOrder(MoveList list) {
    std::vector<Move> order;
    // Each call leaves its choice at index next and looks only at the entries from there on, so
    // the index has to rise from 0 without gaps. The list is a copy, and the caller's stays
    // unswapped.
    for (int next = 0; next < list.count; ++next) order.push_back(pickNextMove(list, next));
    return order;
}

struct PickCase {
    const char* name;
    std::vector<int> scores;
    // Original places counted from 1. For {-5, -1, -3, -1} move 2 is taken and move 1 goes to its
    // place; then move 4 changes places with move 1, which ends up last: {2, 4, 3, 1}.
    std::vector<Move> order;
};

// The swaps decide the order among equal scores: a move swapped to the back loses its turn to
// the equal ones it passed.
const PickCase pickCases[] = {
    {"One", {7}, {1}},
    {"Descending", {9, 5, 1}, {1, 2, 3}},
    {"Ascending", {1, 5, 9}, {3, 2, 1}},
    {"TiesKeepTheirPlaceWithoutSwaps", {4, 4, 4, 4}, {1, 2, 3, 4}},
    {"SwapSendsTheFrontTieBack", {3, 3, 5}, {3, 2, 1}},
    {"TieFoundFirstAmongEquals", {3, 5, 3}, {2, 1, 3}},
    {"NegativeScores", {-5, -1, -3, -1}, {2, 4, 3, 1}},
    // Lengths around the scan's unrolling, best entry last
    {"FiveBestLast", {0, 1, 2, 3, 4}, {5, 4, 3, 2, 1}},
    {"SixBestLast", {0, 0, 0, 0, 0, 1}, {6, 2, 3, 4, 5, 1}},
    {"NineBestLast", {2, 2, 2, 2, 2, 2, 2, 2, 3}, {9, 2, 3, 4, 5, 6, 7, 8, 1}},
};

class PickNextMove : public testing::TestWithParam<PickCase> {};

TEST_P(PickNextMove, TakesTheHighestNearestTheFront) {
    const PickCase& c = GetParam();
    EXPECT_EQ(pickedOrder(listOf(c.scores)), c.order);
}

INSTANTIATE_TEST_SUITE_P(MoveOrdering, PickNextMove, testing::ValuesIn(pickCases),
                         caseName<PickCase>);

// The plain selection step: the first entry with the highest score swapped to the front.
void referencePick(MoveList& list, int next) {
    // The strict comparison below keeps the earliest of equal scores; with >= the last one would
    // win and the order among ties would differ.
    int chosen = next;
    for (int i = next + 1; i < list.count; ++i)
        if (list.entries[i].score > list.entries[chosen].score) chosen = i;
    std::swap(list.entries[next], list.entries[chosen]);
}

// Long lists with few distinct scores, so that ties are everywhere: every pick leaves the list
// exactly as the plain selection step does.
TEST(MoveOrdering, PickingMatchesThePlainSelectionOnLongListsWithTies) {
    // The fixed seed gives the same lists on every run, so a reported round can be repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 1 to 60 and scores from -2 to 2. With five distinct values, any list
        // longer than five has a tie.
        std::vector<int> scores(1 + random() % 60);
        for (int& score : scores) score = int(random() % 5) - 2;
        MoveList list = listOf(scores);
        MoveList expected = list;
        for (int next = 0; next < list.count; ++next) {
            pickNextMove(list, next);
            referencePick(expected, next);
            // The whole list is compared, not just the picked entry, because a different swap
            // further back would only show up in a later pick. Each move value occurs once in a
            // list, so comparing moves is enough to identify the entries.
            for (int i = 0; i < list.count; ++i)
                ASSERT_EQ(list.entries[i].move, expected.entries[i].move)
                    << "round " << round << ", pick " << next << ", entry " << i;
        }
    }
}

}  // namespace
