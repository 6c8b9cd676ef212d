// The xboard/console front end's side of the search seam: the requests of the searches it starts,
// thinking lines in the form interfaces show as the engine's thinking, the fail marks, the
// expected reply, and input polling.
#pragma once

#include "search/searchRequest.h"

// What the xboard/console program gives its searches as their front end: thinking lines, fail
// marks, the hint of a ponder search, and input that ends a search.
class XboardFrontEnd final : public FrontEnd {
public:
    // pondering 1: the search is a ponder search, which input ends also in console play.
    explicit XboardFrontEnd(int ponderSearch) : pondering(ponderSearch) {}

    int thinking(const SearchResult& report) override;
    void ponderReply(const Position& position, Move reply) override;
    int poll(const SearchResult& progress) override;

private:
    int pondering;
};

// A search of the current game position with the program's flags and clock as it stands, the
// books as they stand, thinking output as "post" set it, reported to frontEnd.
SearchRequest xboardSearchRequest(XboardFrontEnd& frontEnd);

// One thinking line of a report: its iteration, its score in evaluation units from the root
// side's view, the time since the search began, the nodes and the variation from its root.
void printThinking(const SearchResult& report);

// Non-blocking and consuming nothing: non-zero when a word (or the end of input) is waiting for
// the main loop. Always 0 in console play outside a ponder search (pondering 0) or analysis: the
// engine's own move is never interrupted by typing.
int inputPending(int pondering);
