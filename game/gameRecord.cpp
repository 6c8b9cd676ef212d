#include "game/gameRecord.h"

#include <algorithm>

#include "board/makeMove.h"
#include "game/gameControl.h"
#include "game/settings.h"

void playIntoGame(Move move) {
    makeMove(currentPosition, move);
    recordMove(move);
    ++gamePly;
}

std::span<const HashKey> historyUpTo(int ply) {
    ensureGameRecord(ply);
    return std::span<const HashKey>(keyHistory.data(), std::size_t(ply) + 1);
}

SearchManager gameSearch;

SearchRequest gameSearchRequest(int analysis) {
    SearchRequest request;
    request.root = currentPosition;
    request.ply = gamePly;
    request.history = historyUpTo(gamePly);
    request.levelElo = analysis ? 0 : gameLevelElo();
    return request;
}

void recordMove(Move move) {
    ensureGameRecord(gamePly + 1);
    movesPlayed[gamePly - 1] = move;
    keyHistory[gamePly + 1] = currentPosition.key;
}

void undoMoves(int n) {
    if (gamePly - n < startPly) return;
    gameOver = 0;

    // By the side to move rather than the parity of gamePly: after "white" or "black" the two
    // no longer agree.
    if (currentPosition.sideToMove == BLACK)
        opponentSide = n == 1 ? WHITE : BLACK;
    else if (n == 1)
        opponentSide = WHITE;

    currentPosition = startPosition;
    gameSearch.forgetLastSearch();

    // Replay. Every recorded move was made from this very start, but a ply whose move was refused
    // left its entry unwritten; the replay stops before any entry that is not a legal move here.
    int target = gamePly - n;
    int ply = startPly;
    for (; ply < target; ++ply) {
        if (!makeLegalMove(currentPosition, movesPlayed[ply - 1])) break;
    }
    gamePly = ply;
}

void startGameRecord(const Position& position, int firstPly, int keepEarlier) {
    currentPosition = position;
    startPosition = position;
    gamePly = firstPly;
    startPly = firstPly;
    ensureGameRecord(gamePly + 1);
    if (!keepEarlier) std::fill(keyHistory.begin(), keyHistory.begin() + gamePly, HashKey{0, 0});
    keyHistory[gamePly] = position.key;
    gameSearch.forgetLastSearch();
}
