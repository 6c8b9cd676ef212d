#include "tests/eval/evalTestSupport.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "board/hashKeys.h"
#include "eval/evaluate.h"
#include "eval/pawns.h"

Position evalPosition(const std::string& fields, int phase) {
    Position position = positionFrom(fields);
    if (phase == NATURAL_PHASE)
        setGamePhase(position);
    else
        setPhaseTables(phase);
    clearPawnCache();
    return position;
}

std::string mirrorFields(const std::string& fields) {
    std::istringstream words(fields);
    std::string board, side, castling = "-", enPassant = "-";
    words >> board >> side >> castling >> enPassant;
    // Ranks in reverse order, each piece of the other colour
    std::string mirrored;
    std::istringstream ranks(board);
    std::string rank;
    while (std::getline(ranks, rank, '/')) {
        for (char& c : rank)
            c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c))
                                                            : char(std::toupper(c));
        mirrored = mirrored.empty() ? rank : rank + "/" + mirrored;
    }
    // White's rights become black's and the reverse, written in the usual KQkq order
    std::string rights;
    for (char c : std::string("KQkq")) {
        char swapped =
            char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
        if (castling.find(swapped) != std::string::npos) rights += c;
    }
    if (rights.empty()) rights = "-";
    if (enPassant.size() == 2) enPassant[1] = char('1' + ('8' - enPassant[1]));
    return mirrored + " " + (side == "b" ? "w" : "b") + " " + rights + " " + enPassant;
}

void EvalTest::SetUp() {
    playingStyle = 1;
    if (pawnCache == nullptr) {
        // The cache as the program sizes it by default, from calloc like the program's own, so
        // that whoever sizes the hash tables next releases it as theirs.
        initHashKeys();
        pawnCache = static_cast<PawnEntry*>(std::calloc(pawnCacheEntries, sizeof(PawnEntry)));
        ASSERT_NE(pawnCache, nullptr);
    }
}

void EvalTest::TearDown() { playingStyle = 1; }
