#include "tests/uci/uciFuzzSession.h"

#include <string>

#include "board/geometry.h"
#include "board/notation.h"
#include "game/gameControl.h"
#include "game/gameRecord.h"
#include "game/setup.h"
#include "search/hashTables.h"
#include "system/inputPolling.h"
#include "uci/uci.h"

namespace {

// Lines that name the hash option, in any case, are left out: a size could allocate gigabytes.
std::string withoutHashLines(const std::string& text) {
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        std::string lower = line;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (lower.find("hash") == std::string::npos) kept += line;
        start = end;
    }
    return kept;
}

}  // namespace

void runUciFuzzSession(const uint8_t* data, std::size_t size) {
    static const int ready = [] {
        allocateHashTables();
        initGeometry();
        return 1;
    }();
    (void)ready;

    resetGameControl();
    resetUciSession();
    // The same input runs the same searches whatever ran before.
    resetSearchState(gameSearch);
    setupPosition(INITIAL_POSITION);
    setInputText(withoutHashLines(std::string(reinterpret_cast<const char*>(data), size)));
    runUciSession(UCI_BY_ARGUMENT);
    useStandardInput();
}
