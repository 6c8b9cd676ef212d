// The game record: the moves played since the start position and the keys of the positions they
// led to, which the repetition test reads; taking moves back by replay from the start position.
#pragma once

#include <span>

#include "board/position.h"
#include "search/searchManager.h"
#include "search/searchRequest.h"

// The game's searches, one after another: what one leaves for the next (the line it found, a
// finished ponder search) belongs to the game and is forgotten with its position. Each front end
// searches the game's position through it.
extern SearchManager gameSearch;

// Plays a legal move of the current position into the game: the position after it becomes the
// current one, the record takes the move as the move of ply gamePly, and gamePly advances.
void playIntoGame(Move move);

// Records move as the move of ply gamePly, currentPosition being the position it led to. The
// caller advances gamePly by 1 afterwards.
void recordMove(Move move);

// The repetition history a search of the game needs: the entries up to ply, that ply's included.
std::span<const HashKey> historyUpTo(int ply);

// A search of the current position as the game stands (its root, history and ply) at the level
// the game is played at, or at full strength for an analysis (a level weakens the play, never
// what a user asks to be shown); the front end adds the rest.
SearchRequest gameSearchRequest(int analysis);

// Takes back n plies (1 for "undo", 2 for "remove") by replaying the game from startPosition.
// Refused, changing nothing, when fewer than n plies were played since the start position.
void undoMoves(int n);

// Makes position the current one and the start of the game record at ply firstPly: undo replays
// from it and the repetition test looks no further back; what the last search left behind is
// forgotten with the old position. Every set-up goes through here. keepEarlier 0 begins a game
// of its own: the plies before firstPly are cleared, so that a search looking back as far as the
// halfmove clock reaches finds no other game's positions. keepEarlier 1 re-anchors the game
// where it stands (the edit dialogue, a change of the side to move): the earlier plies stay.
void startGameRecord(const Position& position, int firstPly, int keepEarlier);
