// UCI sessions of the real program over pipes: selection, handshake and options, position and go
// as a GUI sends them, and bad input that must change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/makeMove.h"
#include "search/searchConstants.h"
#include "tests/board/boardTestSupport.h"
#include "tests/support/programTexts.h"
#include "tests/uci/uciTestSupport.h"

namespace {

// What the engine says of a line over the length it reads.
const std::string LINE_DISCARDED = "info string riga ignorata: oltre 100000 caratteri\n";

using Lines = std::vector<std::string>;

std::string handshake(const std::string& hash = "8", const std::string& ponder = "false",
                      const std::string& ownBook = "true", const std::string& style = "1",
                      const std::string& bookStart = "Start.obk",
                      const std::string& bookElite = "Elite.obk", const std::string& multiPv = "1",
                      const std::string& analyseMode = "false", const std::string& threads = "1",
                      const std::string& limitStrength = "false", const std::string& elo = "1500") {
    return "id name Falconte " FALCONTE_VERSION
           "\n"
           "id author the Falconte developers\n"
           "option name Hash type spin default " +
           hash +
           " min 1 max 4294\n"
           "option name Threads type spin default " +
           threads +
           " min 1 max 256\n"
           "option name Ponder type check default " +
           ponder +
           "\n"
           "option name OwnBook type check default " +
           ownBook +
           "\n"
           "option name MultiPV type spin default " +
           multiPv +
           " min 1 max 64\n"
           "option name UCI_AnalyseMode type check default " +
           analyseMode +
           "\n"
           "option name UCI_LimitStrength type check default " +
           limitStrength +
           "\n"
           "option name UCI_Elo type spin default " +
           elo +
           " min 400 max 1980\n"
           "option name Style type spin default " +
           style +
           " min 1 max 2\n"
           "option name BookStart type string default " +
           bookStart +
           "\n"
           "option name BookElite type string default " +
           bookElite +
           "\n"
           "option name Clear Hash type button\n"
           "uciok\n";
}

Lines splitLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// An expected line is literal, or a pattern (matchesPattern) after a '~'.
void expectLines(const Lines& actual, const Lines& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (!expected[i].empty() && expected[i][0] == '~') {
            EXPECT_TRUE(matchesPattern(actual[i], expected[i].substr(1)))
                << actual[i] << " does not match " << expected[i];
        } else {
            EXPECT_EQ(actual[i], expected[i]);
        }
    }
}

// ---- Selection and handshake: the whole output of sessions given at once ------------------

struct WholeCase {
    const char* name;
    Lines arguments;
    std::string input;
    std::string expected;
};

const WholeCase wholeCases[] = {
    // The settings notice has no line end of its own; the handshake starts on a line of its own.
    {"ArgumentSpeaksUciWithoutBanner",
     {"uci"},
     "uci\nisready\nquit\n",
     NO_CONFIG + "\n" + handshake() + "readyok\n"},
    {"FirstWordSpeaksUciAfterTheBanner",
     {},
     "uci\nisready\nquit\n",
     NO_CONFIG + BANNER + handshake() + "readyok\n"},
    {"FirstWordAfterXboardArgument", {"xboard"}, "  uci\nquit\n", NO_CONFIG + "\n" + handshake()},
    {"UciAfterTheFirstWordIsAnUnknownWord",
     {"xboard"},
     "new\nuci\nquit\n",
     NO_CONFIG + "\nErrore[uci]\n"},
    {"UciAfterTheFirstWordInTheConsole", {}, "post uci quit", NO_CONFIG + BANNER + "Errore[uci]\n"},
    {"HashArgumentIsTheDefault",
     {"uci", "hash", "64"},
     "uci\nquit\n",
     NO_CONFIG + "\n" + handshake("64")},
    // A level on the command line is the level the GUI is offered; 0 is full strength, a rating
    // outside the levels' range the nearest end of it.
    {"EloArgumentIsTheDefaultLevel",
     {"uci", "elo", "1200"},
     "uci\nquit\n",
     NO_CONFIG + "\n" +
         handshake("8", "false", "true", "1", "Start.obk", "Elite.obk", "1", "false", "1", "true",
                   "1200")},
    {"EloArgumentBelowTheLevelsIsTheLowest",
     {"uci", "threads", "2", "elo", "100"},
     "uci\nquit\n",
     NO_CONFIG + "\n" +
         handshake("8", "false", "true", "1", "Start.obk", "Elite.obk", "1", "false", "2", "true",
                   "400")},
    {"EloArgumentZeroIsFullStrength",
     {"uci", "elo", "0"},
     "uci\nquit\n",
     NO_CONFIG + "\n" + handshake()},
    {"EloArgumentNotANumberIsIgnored",
     {"uci", "elo", "strong"},
     "uci\nquit\n",
     NO_CONFIG + "\n" + handshake()},
    {"EndOfInputIsQuit", {"uci"}, "isready", NO_CONFIG + "\nreadyok\n"},
    {"CarriageReturnsAndBlankLines",
     {"uci"},
     "\r\n\n   isready  \r\n\r\nquit\r\n",
     NO_CONFIG + "\nreadyok\n"},
    // Words before a command are skipped, as the protocol asks.
    {"UnknownWordsBeforeACommand",
     {"uci"},
     "joho isready\nhello world\nquit\n",
     NO_CONFIG + "\nreadyok\n"},
    {"IgnoredCommandsWithoutASearch",
     {"uci"},
     "debug on\nregister later\nstop\nponderhit\nisready\nquit\n",
     NO_CONFIG + "\nreadyok\n"},
    {"ControlCharactersAndZeroBytes",
     {"uci"},
     std::string("\x01\x02\xff\n\x00isready\nisready\x00\nquit\n", 27),
     NO_CONFIG + "\n"},
    {"CommandAfterQuitIsNotRun", {"uci"}, "quit\nisready\n", NO_CONFIG + "\n"},
    // A line is read only when it arrived whole: one over the limit is discarded up to its end,
    // and no word of it is run, not even what a cut would have left of it.
    {"LineAtTheLimitIsRead",
     {"uci"},
     std::string(99992, 'x') + " isready\nquit\n",
     NO_CONFIG + "\nreadyok\n"},
    {"LineAtTheLimitBeforeACarriageReturnIsRead",
     {"uci"},
     std::string(99992, 'x') + " isready\r\nquit\n",
     NO_CONFIG + "\nreadyok\n"},
    {"LineOneOverTheLimitIsDiscarded",
     {"uci"},
     std::string(99993, 'x') + " isready\nisready\nquit\n",
     NO_CONFIG + "\n" + LINE_DISCARDED + "readyok\n"},
    {"CutLineNeverRunsWhatTheCutLeaves",
     {"uci"},
     std::string(99997, 'x') + " gox\nisready\nquit\n",
     NO_CONFIG + "\n" + LINE_DISCARDED + "readyok\n"},
    {"LineFarOverTheLimitIsDiscarded",
     {"uci"},
     std::string(300000, 'x') + " go infinite\nisready\nquit\n",
     NO_CONFIG + "\n" + LINE_DISCARDED + "readyok\n"},
    {"LineOverTheLimitAtTheEndOfInput",
     {"uci"},
     "isready\n" + std::string(100001, 'x') + " isready",
     NO_CONFIG + "\nreadyok\n" + LINE_DISCARDED},
};

class UciWholeSession : public testing::TestWithParam<WholeCase> {};

TEST_P(UciWholeSession, PrintsExactlyThis) {
    const WholeCase& c = GetParam();
    int exitCode = -1;
    EXPECT_EQ(runWholeInput(c.arguments, c.input, &exitCode), c.expected);
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciWholeSession, testing::ValuesIn(wholeCases), caseName<WholeCase>);

// ---- Options --------------------------------------------------------------------------------

struct OptionCase {
    const char* name;
    Lines lines;
    Lines expected;
};

const std::string LONG_NAME(100, 'x');

const OptionCase optionCases[] = {
    {"UnknownName",
     {"setoption name Foo Bar value 1"},
     {"info string opzione sconosciuta: \"Foo Bar\""}},
    {"HashOutOfRange",
     {"setoption name Hash value 0", "setoption name Hash value 4295",
      "setoption name Hash value -8"},
     {"info string valore fuori intervallo per Hash: 0 (1..4294)",
      "info string valore fuori intervallo per Hash: 4295 (1..4294)",
      "info string valore fuori intervallo per Hash: -8 (1..4294)"}},
    {"HashNotANumber",
     {"setoption name Hash value 12MB", "setoption name Hash value 99999999999999999999"},
     {"info string valore non valido per Hash: \"12MB\"",
      "info string valore non valido per Hash: \"99999999999999999999\""}},
    {"ThreadsOutOfRange",
     {"setoption name Threads value 0", "setoption name Threads value 257"},
     {"info string valore fuori intervallo per Threads: 0 (1..256)",
      "info string valore fuori intervallo per Threads: 257 (1..256)"}},
    {"StyleOutOfRange",
     {"setoption name Style value 3"},
     {"info string valore fuori intervallo per Style: 3 (1..2)"}},
    {"MultiPvOutOfRange",
     {"setoption name MultiPV value 0", "setoption name MultiPV value 65"},
     {"info string valore fuori intervallo per MultiPV: 0 (1..64)",
      "info string valore fuori intervallo per MultiPV: 65 (1..64)"}},
    {"AnalyseModeNeitherTrueNorFalse",
     {"setoption name UCI_AnalyseMode value 1"},
     {"info string valore non valido per UCI_AnalyseMode: \"1\" (true o false)"}},
    {"LevelOutOfRangeOrNoCheck",
     {"setoption name UCI_Elo value 399", "setoption name UCI_Elo value 1981",
      "setoption name UCI_LimitStrength value on", "uci"},
     [] {
         Lines expected = {"info string valore fuori intervallo per UCI_Elo: 399 (400..1980)",
                           "info string valore fuori intervallo per UCI_Elo: 1981 (400..1980)",
                           "info string valore non valido per UCI_LimitStrength: \"on\" (true o "
                           "false)"};
         for (const std::string& line : splitLines(handshake())) expected.push_back(line);
         return expected;
     }()},
    {"LimitStrengthOnAndOffAgain",
     {"setoption name UCI_LimitStrength value true", "uci",
      "setoption name UCI_LimitStrength value False", "setoption name UCI_LimitStrength", "uci"},
     [] {
         Lines expected = splitLines(handshake("8", "false", "true", "1", "Start.obk", "Elite.obk",
                                               "1", "false", "1", "true"));
         expected.push_back("info string manca il valore per UCI_LimitStrength");
         for (const std::string& line : splitLines(handshake())) expected.push_back(line);
         return expected;
     }()},
    // What the GUI sent is shown whole, its control characters escaped
    {"ValueWithControlCharacters",
     {std::string("setoption name UCI_Elo value 1200") + '\0',
      "setoption name Ponder value \x1b[2J"},
     {"info string valore non valido per UCI_Elo: \"1200\\x00\"",
      "info string valore non valido per Ponder: \"\\x1B[2J\" (true o false)"}},
    {"CheckNeitherTrueNorFalse",
     {"setoption name OwnBook value yes"},
     {"info string valore non valido per OwnBook: \"yes\" (true o false)"}},
    {"WithoutName",
     {"setoption", "setoption value 3"},
     {"info string setoption senza nome", "info string setoption senza nome"}},
    {"WithoutValue",
     {"setoption name Hash", "setoption name Ponder value"},
     {"info string manca il valore per Hash",
      "info string valore non valido per Ponder: \"\" (true o false)"}},
    {"BookNameTooLong",
     {"setoption name BookStart value " + LONG_NAME},
     {"info string nome troppo lungo per BookStart (al massimo 99 caratteri)"}},
    // Names in any case; string values with blanks; each accepted value shows as the option's
    // default in the next handshake.
    {"AcceptedValuesShowInTheNextHandshake",
     {"setoption name hash value 16", "setoption name Clear Hash", "setoption name STYLE value 2",
      "setoption name Ponder value TRUE", "setoption name OwnBook value false",
      "setoption name BookStart value my book.obk", "setoption name BookElite value <empty>",
      "setoption name multipv value 64", "setoption name UCI_AnalyseMode value true",
      "setoption name threads value 3", "setoption name uci_limitstrength value TRUE",
      "setoption name UCI_Elo value 1234", "uci"},
     splitLines(handshake("16", "true", "false", "2", "my book.obk", "<empty>", "64", "true", "3",
                          "true", "1234"))},
    {"RefusedValuesChangeNothing",
     {"setoption name Hash value 0", "setoption name Style value 3",
      "setoption name BookElite value " + LONG_NAME, "uci"},
     [] {
         Lines expected = {"info string valore fuori intervallo per Hash: 0 (1..4294)",
                           "info string valore fuori intervallo per Style: 3 (1..2)",
                           "info string nome troppo lungo per BookElite (al massimo 99 caratteri)"};
         for (const std::string& line : splitLines(handshake())) expected.push_back(line);
         return expected;
     }()},
};

class UciOption : public testing::TestWithParam<OptionCase> {};

TEST_P(UciOption, AnswersAsExpected) {
    const OptionCase& c = GetParam();
    int exitCode = -1;
    expectLines(runUciSession(c.lines, &exitCode), c.expected);
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciOption, testing::ValuesIn(optionCases), caseName<OptionCase>);

// The default book next to the program: OwnBook, the book's name and the misses of a game. The
// book answers only a game move under a clock.
TEST(UciBook, OptionsDecideWhetherTheBookAnswers) {
    const std::string bookLine = "~info string mossa dal libro {MOVE}";
    const std::string anyBest = "~bestmove {MOVE}{PONDER}";
    const std::string play = "go wtime 1000 btime 1000";
    int exitCode = -1;
    Lines output = withoutThinking(
        runUciSession({"position startpos", play,                   // a book move
                       "setoption name OwnBook value false", play,  // searched
                       "setoption name OwnBook value true", play,   // the book again
                       "setoption name BookStart value nessuno.obk", play, play, play,
                       "setoption name BookStart value Start.obk", play,  // three misses: book off
                       "ucinewgame", "position startpos", play},          // a new game: book on
                      &exitCode, true));
    expectLines(output, {bookLine, anyBest, anyBest, bookLine, anyBest, anyBest, anyBest, anyBest,
                         anyBest, bookLine, anyBest});
    // The book move named is the move played.
    EXPECT_EQ(output[0].substr(output[0].size() - 4), bestMoveOf(output[1]));
    EXPECT_EQ(exitCode, 0);
}

// ---- position and go --------------------------------------------------------------------------

// Mate in one by Ra8 and nothing else: what every session below falls back to.
const std::string BACK_RANK = "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";

// The info text of a move list that ends at a move that cannot be played.
std::string stopsAt(const std::string& move) {
    return "mossa illegale o illeggibile \"" + move + "\": la partita si ferma alla mossa prima";
}

// The score of the last thinking line: "cp" or "mate" and a range; no kind, not checked.
struct Score {
    const char* kind = "";
    int low = 0;
    int high = 0;
};

struct PositionCase {
    const char* name;
    Lines lines;     // after BACK_RANK
    const char* go;  // the search that shows which position the game is in
    Lines expected;  // every line but the thinking lines
    Score score = {};
};

const PositionCase positionCases[] = {
    // Refused: the position before stays.
    {"OneKingOnly",
     {"position fen 8/8/8/8/8/8/8/4K3 w - - 0 1"},
     "go depth 3",
     {"info string posizione rifiutata: posizione non valida", "bestmove a1a8"}},
    {"ThreeFields",
     {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq"},
     "go depth 3",
     {"info string posizione rifiutata: la FEN ha 3 campi (da 4 a 6)", "bestmove a1a8"}},
    {"SevenFields",
     {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 1 moves e2e4"},
     "go depth 3",
     {"info string posizione rifiutata: la FEN ha 7 campi (da 4 a 6)", "bestmove a1a8"}},
    {"RankOfSevenSquares",
     {"position fen rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
     "go depth 3",
     {"info string posizione rifiutata: FEN illeggibile", "bestmove a1a8"}},
    {"SideNeitherWhiteNorBlack",
     {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1"},
     "go depth 3",
     {"info string posizione rifiutata: FEN illeggibile", "bestmove a1a8"}},
    {"CastlingLetterTwice",
     {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KKqq - 0 1"},
     "go depth 3",
     {"info string posizione rifiutata: FEN illeggibile", "bestmove a1a8"}},
    {"NegativeHalfmoveClock",
     {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - -1 1"},
     "go depth 3",
     {"info string posizione rifiutata: FEN illeggibile", "bestmove a1a8"}},
    {"NeitherStartposNorFen",
     {"position", "position e2e4"},
     "go depth 3",
     {"info string posizione rifiutata: manca startpos o fen",
      "info string posizione rifiutata: manca startpos o fen", "bestmove a1a8"}},
    {"WordInsteadOfMoves",
     {"position startpos e2e4"},
     "go depth 3",
     {"info string posizione rifiutata: atteso moves invece di \"e2e4\"", "bestmove a1a8"}},
    {"LineCut",
     {"position startpos moves " +
      [] {
          std::string moves;
          while (moves.size() <= 100000) moves += "g1f3 f3g1 ";
          return moves;
      }()},
     "go depth 3",
     {"info string riga ignorata: oltre 100000 caratteri", "bestmove a1a8"}},
    {"VeryLongLineOfNothing",
     {std::string(300000, 'x')},
     "go depth 3",
     {"info string riga ignorata: oltre 100000 caratteri", "bestmove a1a8"}},

    // A move that cannot be played ends the list: the moves before it stand (black mates after
    // them), the ones after it are dropped.
    {"IllegalMove",
     {"position startpos moves f2f3 e7e5 g2g4 e1e3 d8h4"},
     "go depth 3",
     {"info string " + stopsAt("e1e3"), "bestmove d8h4"},
     {"mate", 1, 1}},
    {"UnreadableMove",
     {"position startpos moves f2f3 e7e5 g2g4 e7e5x"},
     "go depth 3",
     {"info string " + stopsAt("e7e5x"), "bestmove d8h4"}},
    {"AlgebraicMove",
     {"position startpos moves f2f3 e7e5 g2g4 Qh4"},
     "go depth 3",
     {"info string " + stopsAt("Qh4"), "bestmove d8h4"}},
    {"NullMove",
     {"position startpos moves f2f3 e7e5 g2g4 0000 d8h4"},
     "go depth 3",
     {"info string " + stopsAt("0000"), "bestmove d8h4"}},
    {"PromotionWithoutPiece",
     {"position fen 8/1P4k1/8/8/8/8/8/K7 w - - 0 1 moves b7b8"},
     "go depth 3",
     {"info string " + stopsAt("b7b8"), "~bestmove b7b8q{PONDER}"}},
    {"FirstMoveIllegal",
     {"position startpos moves e2e5"},
     "go depth 1",
     {"info string " + stopsAt("e2e5"), "~bestmove {MOVE}{PONDER}"},
     {"cp", -100, 100}},
    // As GUIs write moves: the promotion letter in upper case, castling as the king taking its
    // own rook; each of these mates, so the side to move has no move left.
    {"UppercasePromotion",
     {"position fen k7/2P5/1K6/8/8/8/8/8 w - - 0 1 moves c7c8Q"},
     "go depth 2",
     {"bestmove 0000"},
     {"mate", 0, 0}},
    {"KingTakesRookCastlesShort",
     {"position fen 4rkr1/4p1p1/8/8/8/8/8/4K2R w K - 0 1 moves e1h1"},
     "go depth 2",
     {"bestmove 0000"},
     {"mate", 0, 0}},
    {"KingTakesRookCastlesLong",
     {"position fen r3k3/8/8/8/8/8/2P1P3/2RKR3 b q - 0 1 moves e8a8"},
     "go depth 2",
     {"bestmove 0000"},
     {"mate", 0, 0}},
    {"KingTakingRookWithoutTheRight",
     {"position fen 4rkr1/4p1p1/8/8/8/8/8/4K2R w - - 0 1 moves e1h1"},
     "go depth 2",
     {"info string " + stopsAt("e1h1"), "~bestmove {MOVE}{PONDER}"}},
    // A stalemate is a draw, not a mate.
    {"Stalemate",
     {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"},
     "go depth 3",
     {"bestmove 0000"},
     {"cp", 0, 0}},

    // Accepted: the game as played, its history and clock included.
    // Every rank written out in 8 characters: the kings stand beyond the 60th.
    {"WholeFenBoardOf71Characters",
     {"position fen r1b1k1n1/1p1p1p1p/p1p1p1p1/1n1b1q1r/R1Q1B1N1/1P1P1P1P/P1P1P1P1/1N1B1K1R w - - "
      "0 "
      "1"},
     "go depth 2",
     {"~bestmove {MOVE}{PONDER}"}},
    {"EnPassantAfterADoubleStep",
     {"position fen k7/2K5/2N5/8/3p4/3P4/4P3/8 w - - 0 1 moves e2e4"},
     "go depth 2",
     {"~bestmove d4e3{PONDER}"}},
    {"EnPassantFromTheFen",
     {"position fen k7/2K5/2N5/8/3pP3/3P4/8/8 b - e3"},
     "go depth 2",
     {"~bestmove d4e3{PONDER}"}},
    {"NoLegalMove",
     {"position fen k7/2K5/2N5/8/3pP3/3P4/8/8 b - - 0 1"},
     "go depth 2",
     {"bestmove 0000"}},
    {"HalfmoveClockFromTheFen",
     {"position fen 8/8/8/4k3/8/8/8/R3K3 w - - 99 80"},
     "go depth 3",
     {"~bestmove *"},
     {"cp", 0, 0}},
    {"HalfmoveClockZero",
     {"position fen 8/8/8/4k3/8/8/8/R3K3 w - - 0 80"},
     "go depth 3",
     {"~bestmove *"},
     {"cp", 100, 100000}},
    // Black can go back to the game's first position: a draw, against a lost game otherwise.
    {"RepetitionOfTheGamesPositions",
     {"position fen 7k/8/8/8/8/8/8/K2Q4 w - - 0 1 moves d1d2 h8g8 d2d1"},
     "go depth 3",
     {"~bestmove g8h8{PONDER}"},
     {"cp", 0, 0}},
    {"SamePositionWithoutItsHistory",
     {"position fen 6k1/8/8/8/8/8/8/K2Q4 b - - 3 2"},
     "go depth 3",
     {"~bestmove *"},
     {"cp", -100000, -100}},
    {"BlackMatesAfterMoves",
     {"position startpos moves f2f3 e7e5 g2g4"},
     "go depth 3",
     {"~bestmove d8h4{PONDER}"},
     {"mate", 1, 1}},
    {"WhiteIsMatedInOne",
     {"position startpos moves f2f3 e7e5 g2g4 d8h4"},
     "go depth 2",
     {"bestmove 0000"},
     {"mate", 0, 0}},
    {"WhiteMatesInTwo",
     {"position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1"},
     "go depth 5",
     {"~bestmove a2a7{PONDER}|bestmove b1b7{PONDER}"},
     {"mate", 2, 2}},
    {"BlackIsMatedInOneMove",
     {"position fen 7k/R7/8/8/8/8/8/1R4K1 b - - 0 1"},
     "go depth 5",
     {"~bestmove h8g8{PONDER}"},
     {"mate", -1, -1}},
};

class UciPosition : public testing::TestWithParam<PositionCase> {};

TEST_P(UciPosition, SetsUpTheGameOrChangesNothing) {
    const PositionCase& c = GetParam();
    Lines lines = {"setoption name OwnBook value false", BACK_RANK};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(c.go);
    int exitCode = -1;
    Lines output = runUciSession(lines, &exitCode);
    expectLines(withoutThinking(output), c.expected);
    if (c.score.kind[0] != '\0') {
        const std::string thinking = lastLineWith(output, "info depth ");
        ASSERT_EQ(fieldAfter(thinking, "score"), c.score.kind) << thinking;
        const int value = std::stoi(fieldAfter(thinking, c.score.kind));
        EXPECT_GE(value, c.score.low) << thinking;
        EXPECT_LE(value, c.score.high) << thinking;
    }
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciPosition, testing::ValuesIn(positionCases),
                         caseName<PositionCase>);

// Moves of every kind and long games: the answer is a legal move of the game reached.
struct GameCase {
    const char* name;
    const char* start;  // the four fields of the start position
    std::string moves;
};

const GameCase gameCases[] = {
    {"CastlingBothSides", START_FIELDS,
     "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e7e6 g1f3 g8f6 e2e3 f8e7 f1e2 e8g8"},
    {"UnderPromotions", "8/1P4k1/8/8/8/8/6p1/K7 w - -", "b7b8n g2g1r"},
    {"EnPassantBothColours", START_FIELDS, "e2e4 a7a6 e4e5 d7d5 e5d6 c7c5 a2a3 c5c4 b2b4 c4b3"},
    // 600 plies: the record grows past its first allocation.
    {"SixHundredPlies", START_FIELDS,
     [] {
         std::string moves;
         for (int i = 0; i < 150; ++i) moves += "g1f3 g8f6 f3g1 f6g8 ";
         return moves;
     }()},
};

class UciGame : public testing::TestWithParam<GameCase> {};

TEST_P(UciGame, AnswersWithALegalMove) {
    const GameCase& c = GetParam();
    const std::string start = std::string(c.start) == START_FIELDS
                                  ? "position startpos"
                                  : std::string("position fen ") + c.start;
    int exitCode = -1;
    Lines output = withoutThinking(runUciSession(
        {"setoption name OwnBook value false", start + " moves " + c.moves, "go depth 3"},
        &exitCode));
    ASSERT_EQ(output.size(), 1u) << testing::PrintToString(output);
    Position position = positionFrom(c.start);
    playMoves(position, c.moves);
    std::string ponder;
    Move best = generatedMove(position, bestMoveOf(output[0], &ponder));
    ASSERT_NE(best, 0u) << output[0];
    Position after = position;
    EXPECT_EQ(makeMove(after, best), 1) << output[0];
    if (!ponder.empty()) {
        Move reply = generatedMove(after, ponder);
        ASSERT_NE(reply, 0u) << output[0];
        EXPECT_EQ(makeMove(after, reply), 1) << output[0];
    }
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciGame, testing::ValuesIn(gameCases), caseName<GameCase>);

// go's limits and malformed arguments: the search ends where its limit says.
struct GoCase {
    const char* name;
    const char* go;
    int lastDepth;  // of the thinking lines; 0: not checked
};

const GoCase goCases[] = {
    {"Depth", "go depth 4", 4},
    {"MalformedNumberIsIgnored", "go wtime abc depth 3", 3},
    {"UnknownWordsAreSkipped", "go searchmoves e2e4 d2d4 depth 2", 2},
    {"TooLargeNumberIsIgnored", "go nodes 99999999999999999999 depth 2", 2},
    {"NegativeMovesToGoIsIgnored", "go movestogo -3 depth 2", 2},
    {"DepthZeroIsNoLimit", "go depth 0 nodes 30000", 0},
    {"Nodes", "go nodes 30000", 0},
};

class UciGo : public testing::TestWithParam<GoCase> {};

TEST_P(UciGo, EndsAtItsLimit) {
    const GoCase& c = GetParam();
    int exitCode = -1;
    Lines output = runUciSession(
        {"setoption name OwnBook value false", "position startpos moves e2e4", c.go}, &exitCode);
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.back().rfind("bestmove ", 0), 0u) << output.back();
    std::string lastThinking = lastLineWith(output, "info depth ");
    if (c.lastDepth > 0) {
        EXPECT_EQ(fieldAfter(lastThinking, "depth"), std::to_string(c.lastDepth));
    }
    // A node limit: no iteration reported as completed beyond it (one check interval of slack).
    if (std::string(c.go).find("nodes 30000") != std::string::npos) {
        for (const std::string& line : output) {
            if (line.rfind("info depth ", 0) == 0) {
                EXPECT_LE(std::stoll(fieldAfter(line, "nodes")), 30000 + 5000) << line;
            }
        }
    }
    EXPECT_EQ(exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Uci, UciGo, testing::ValuesIn(goCases), caseName<GoCase>);

// Every thinking line has the fields a GUI reads, in coordinate notation.
TEST(UciThinking, LinesHaveTheFieldsGuisRead) {
    int exitCode = -1;
    Lines output = runUciSession({"setoption name OwnBook value false",
                                  "position startpos moves e2e4 e7e5 g1f3", "go depth 5"},
                                 &exitCode);
    int lines = 0;
    for (const std::string& line : output) {
        if (line.rfind("info depth", 0) != 0) continue;
        ++lines;
        EXPECT_TRUE(isThinkingLine(line)) << line;
    }
    EXPECT_GE(lines, 5);
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
