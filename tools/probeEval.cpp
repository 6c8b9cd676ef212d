// Evaluation and hash-table commands: style, hash, eval, evalbench.
#include <chrono>
#include <cstdlib>
#include <string>

#include "eval/evaluate.h"
#include "eval/pawns.h"
#include "game/setup.h"
#include "search/hashTables.h"
#include "tools/probe.h"

namespace {

// Middlegame and endgame positions for the speed measurement: board, side, castling, en passant.
const char* const benchPositions[] = {
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq -",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - -",
    "rnbq1rk1/ppp1bppp/4pn2/3p2B1/2PP4/2N2N2/PP2PPPP/R2QKB1R w KQ -",
    "r2qkb1r/pp2pppp/2n2n2/3p1b2/3P1B2/2N1PN2/PP3PPP/R2QKB1R w KQkq -",
    "r1bqr1k1/pp1nbppp/2p2n2/3p4/3P4/2NBPN2/PPQ2PPP/R1B2RK1 w - -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "2rq1rk1/pp1bppbp/3p1np1/4n3/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - -",
    "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/5N1P/PPBN1PP1/R1BQR1K1 w - -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "rnbqkb1r/ppp1pppp/5n2/3p4/3P4/5N2/PPP1PPPP/RNBQKB1R w KQkq -",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq -",
    "rnbqk2r/ppp2ppp/4pn2/3p4/1bPP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq -",
    "r2q1rk1/ppp1bppp/2n1bn2/3pp3/4P3/2PP1NP1/PP1N1PBP/R1BQ1RK1 w - -",
    "rn1qkbnr/pp2pppp/2p5/5b2/3PN3/8/PPP2PPP/R1BQKBNR w KQkq -",
    "r1bq1rk1/pp3ppp/2nbpn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQ -",
    "3r1rk1/pp3ppp/2n1bn2/q1bp4/8/2N1BNP1/PPQ1PPBP/R4RK1 w - -",
    "r2qr1k1/1b1nbppp/p2p1n2/1p2p3/3PP3/2PB1N1P/PP3PP1/RNBQR1K1 w - -",
    "rnb1kbnr/pp1ppppp/8/q1p5/4P3/2N5/PPPP1PPP/R1BQKBNR w KQkq -",
    "r1bqkbnr/pp1ppppp/2n5/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq -",
    "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6",
    "r1bqk2r/ppp2ppp/2n5/3np3/1b6/2NP1N2/PPP1BPPP/R1BQK2R w KQkq -",
    "2kr3r/ppp2ppp/2n1bn2/2b1p3/4P3/2N1BN2/PPP1BPPP/R3K2R w KQ -",
    "r3r1k1/pp3ppp/2p2n2/3q4/3P4/2Q2N2/PP3PPP/R3R1K1 b - -",
    "4rrk1/pppb1ppp/3p4/3Pn3/2P1P1q1/2N5/PP2QPPP/R4RK1 w - -",
    "r1b1k2r/ppppnppp/2n2q2/2b5/3NP3/2P1B3/PP3PPP/RN1QKB1R w KQkq -",
    "r2qkbnr/ppp2ppp/2np4/4p3/2B1P1b1/5N2/PPPP1PPP/RNBQ1RK1 w kq -",
    "r2q1rk1/pp2ppbp/2np1np1/8/2PNP3/2N1B3/PP2BPPP/R2QK2R w KQ -",
    "3qr1k1/1p3pp1/p1n4p/3p4/3P4/P1Q2N1P/1P3PP1/4R1K1 w - -",
    "r1b1r1k1/pp1n1pbp/1qp3p1/3p4/3P4/1QN1PN2/PP1B1PPP/R3KB1R w KQ -",
    "r3kb1r/1b3ppp/p3pn2/1p6/3N4/1B6/PPP2PPP/R1B1R1K1 w kq -",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - -",
    "8/8/4k3/8/2P5/4K3/8/8 w - -",
    "8/5pk1/6p1/7p/7P/6P1/5PK1/8 w - -",
    "8/8/8/3k4/8/3K4/3P4/8 w - -",
    "4k3/8/8/8/8/8/4P3/4K3 w - -",
    "8/8/3kp3/8/3K4/8/8/8 b - -",
    "6k1/pp3ppp/8/8/8/8/PP3PPP/4R1K1 b - -",
    "8/2k5/3p4/p2P1p2/P4P2/4K3/8/8 w - -",
    "8/8/1p6/p1p2k2/P1P5/1P3K2/8/8 w - -",
    "2r3k1/5ppp/8/8/8/8/5PPP/2R3K1 w - -",
    "8/5k2/8/8/8/8/3QK3/8 w - -",
    "8/8/8/4k3/8/8/8/R3K3 w - -",
    "8/8/3k4/8/8/2B5/3BK3/8 w - -",
    "8/8/3k4/8/8/2N5/3BK3/8 w - -",
    "8/8/3k4/8/8/8/2N1K3/8 w - -",
    "8/5k2/5p2/8/8/4B3/4K3/8 w - -",
    "r5k1/5ppp/8/8/8/8/5PPP/1R4K1 w - -",
    "8/pp3k2/2p5/3p4/3P4/2P5/PP3K2/8 w - -",
    "3r2k1/p4ppp/1p6/8/8/1P6/P4PPP/3R2K1 w - -",
    "5rk1/p4ppp/1p2p3/8/3P4/1P2P3/P4PPP/2R3K1 w - -",
    "8/1p4k1/p1p3p1/P1P4p/1P4PP/8/5K2/8 w - -",
    "2q3k1/5ppp/8/8/8/8/5PPP/2Q3K1 w - -",
    "8/3k4/3p4/2pP4/2P5/3K4/8/8 w - -",
    "8/8/p7/1p6/1P6/P7/5k2/3K4 w - -",
    "8/2p5/8/1P1k4/8/8/4K3/8 w - -",
    "1k6/1p6/8/8/8/8/6P1/6K1 w - -",
    "8/6pk/8/6P1/5K2/8/8/8 w - -",
    "8/8/4nk2/8/8/8/3PK3/8 w - -",
};

// Fills the caller's position and leaves currentPosition and probePosition out of it. Returns 0
// when the text has no side field, which also keeps side[0] from being read from an empty word;
// otherwise the result is buildPosition's own.
int buildFromText(Position& position, const std::string& text) {
    std::istringstream words(text);
    std::string board, side, castling, enPassant;
    words >> board >> side >> castling >> enPassant;
    if (side.empty()) return 0;
    return buildPosition(position, board.c_str(), side[0], castling.c_str(), enPassant.c_str());
}

// The style is a global that outlives this command, so later eval and evalbench commands run under
// it. A word that is no number fails the read and gets the same error as a number other than 1 or
// 2.
std::string styleCommand(std::istringstream& args) {
    int style = 0;
    if (!(args >> style) || (style != 1 && style != 2)) return probeError("style must be 1 or 2");
    playingStyle = style;
    return "{\"style\":" + std::to_string(style) + "}";
}

std::string hashCommand(std::istringstream& args) {
    int megabytes = 0;
    if (!(args >> megabytes)) return probeError("hash needs a size in megabytes");
    // Both answers read the entry counts after the call, so even a refusal tells the caller which
    // table sizes are in force.
    if (!setHashSize(megabytes))
        return "{\"error\":\"hash size refused\",\"tt\":" + std::to_string(transpositionEntries) +
               ",\"pawn\":" + std::to_string(pawnCacheEntries) + "}";
    return "{\"tt\":" + std::to_string(transpositionEntries) +
           ",\"pawn\":" + std::to_string(pawnCacheEntries) + "}";
}

// Writes null for a term that was not computed, so a reader can tell it from a term that was
// computed and came to 0.
std::string termText(const char* name, int value, int present) {
    return std::string("\"") + name + "\":" + (present ? std::to_string(value) : "null");
}

std::string evalCommand(std::istringstream&) {
    // The phase is global and may still belong to another position, for instance after evalbench,
    // so it is set from this one before evaluating. Clearing the pawn cache makes the pawn terms
    // come from a fresh computation, not from an entry an earlier command left.
    setGamePhase(probePosition);
    clearPawnCache();
    EvalTerms terms;
    int score = evaluateTerms(probePosition, terms);
    // Either the endgame term or the six terms after it are shown as numbers, never both. With
    // endgameApplies at 1, rest is 0 and style through pieces print as null; with 0, endgame
    // itself is null. Material is printed in both cases.
    int rest = !terms.endgameApplies;  // the terms after a deciding endgame rule do not run
    return "{\"phase\":" + std::to_string(gamePhase) + ",\"eval\":" + std::to_string(score) +
           ",\"terms\":{" + termText("material", terms.material, 1) + "," +
           termText("endgame", terms.endgame, terms.endgameApplies) + "," +
           termText("style", terms.style, rest) + "," + termText("pawns", terms.pawns, rest) + "," +
           termText("passed", terms.passed, rest) + "," +
           termText("development", terms.development, rest) + "," +
           termText("kingSafety", terms.kingSafety, rest) + "," +
           termText("pieces", terms.pieces, rest) + "}}";
}

// Evaluations per second over the fixed positions with a warm pawn cache; each phase's positions
// are evaluated under their own phase, as a search of such a root would.
std::string evalBenchCommand(std::istringstream& args) {
    // Stays at two seconds when the command has no argument, because a read at the end of the
    // input leaves the variable alone.
    double minimumSeconds = 2.0;
    args >> minimumSeconds;
    // This array and the two index arrays take their size from the list of texts, so positions can
    // be added there without touching the code here. The storage is static, but each call fills it
    // again.
    static Position positions[sizeof benchPositions / sizeof benchPositions[0]];
    int phases[sizeof benchPositions / sizeof benchPositions[0]];
    int count = 0;
    for (const char* text : benchPositions) {
        if (!buildFromText(positions[count], text))
            return probeError(std::string("refused: ") + text);
        setGamePhase(positions[count]);
        // Must be read before the next round, since setGamePhase overwrites the one global value
        // for each position.
        phases[count] = gamePhase;
        ++count;
    }
    // Grouped by phase, so the tables are built four times a pass and not once per position
    int order[sizeof benchPositions / sizeof benchPositions[0]];
    // Four phases need five bounds: phase p owns order[firstOfPhase[p]] up to, but not including,
    // order[firstOfPhase[p + 1]]. Phases 2, 0, 2, 1 for four positions give the order 1, 3, 0, 2
    // and the bounds 0, 1, 2, 4, 4, where the last two being equal means phase 3 is empty.
    int firstOfPhase[5] = {0, 0, 0, 0, 0};
    int filled = 0;
    for (int phase = 0; phase < 4; ++phase) {
        firstOfPhase[phase] = filled;
        // Relies on each phase being from 0 to 3. The groups then hold all count positions exactly
        // once, which the evaluation total further down takes for granted.
        for (int i = 0; i < count; ++i)
            if (phases[i] == phase) order[filled++] = i;
    }
    firstOfPhase[4] = filled;
    // One pass evaluates each position once and returns the sum of the scores. Returning the sum
    // gives the results a use, so the timed work cannot be dropped as dead code.
    auto pass = [&]() {
        long long sum = 0;
        for (int phase = 0; phase < 4; ++phase) {
            // An empty phase has no position to set the phase from: its first index already
            // belongs to the next group, or lies past the filled part of order.
            if (firstOfPhase[phase] == firstOfPhase[phase + 1]) continue;
            // Any member of the group would do, since all of them were sorted here for having the
            // same phase; the first is simply at hand.
            setGamePhase(positions[order[firstOfPhase[phase]]]);
            for (int i = firstOfPhase[phase]; i < firstOfPhase[phase + 1]; ++i)
                sum += evaluate(positions[order[i]]);
        }
        return sum;
    };
    // Runs before the clock starts. Its scores go into the checksum, but its evaluations are not
    // counted, so the reported speed covers timed passes only.
    long long checksum = pass();  // warms the pawn cache
    long long evaluations = 0;
    auto start = std::chrono::steady_clock::now();
    double seconds = 0;
    // The clock is read once per thousand passes, which keeps its cost out of the measurement. The
    // run therefore ends at a block boundary, at or after the minimum time: 60 positions make
    // 60,000 evaluations a block, and even a tiny positive minimum runs one whole block.
    while (seconds < minimumSeconds) {
        for (int repeat = 0; repeat < 1000; ++repeat) checksum += pass();
        evaluations += 1000LL * count;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The checksum grows with each block, so two runs can be compared by it only when their
    // evaluations fields are equal. With equal counts, a difference means that some score changed.
    // perSecond is cut to a whole number.
    return "{\"positions\":" + std::to_string(count) +
           ",\"evaluations\":" + std::to_string(evaluations) +
           ",\"seconds\":" + std::to_string(seconds) +
           ",\"perSecond\":" + std::to_string(static_cast<long long>(evaluations / seconds)) +
           ",\"checksum\":" + std::to_string(checksum) + "}";
}

}  // namespace

const std::vector<ProbeCommand>& evalProbeCommands() {
    static const std::vector<ProbeCommand> commands = {
        {"style", styleCommand},
        {"hash", hashCommand},
        {"eval", evalCommand},
        {"evalbench", evalBenchCommand},
    };
    return commands;
}
