#include "tests/xboard/fuzzSession.h"

#include <string>

#include "board/geometry.h"
#include "board/notation.h"
#include "game/gameControl.h"
#include "game/setup.h"
#include "search/hashTables.h"
#include "system/inputPolling.h"
#include "system/words.h"
#include "xboard/mainLoop.h"
#include "xboard/thinking.h"
#include "xboard/xboardState.h"

namespace {

// Words that would write files ("makebook") or allocate hundreds of megabytes ("hash") are left
// out; everything else reaches the interpreter as typed.
std::string withoutDroppedWords(const std::string& text) {
    std::string kept;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        std::string word = text.substr(start, i - start);
        // The interpreter compares words as C strings: a zero byte ends the command word.
        std::string commandWord = word.substr(0, word.find('\0'));
        if (commandWord != "makebook" && commandWord != "hash") kept += word;
        while (i < text.size() && isBlank(text[i])) kept += text[i++];
    }
    return kept;
}

}  // namespace

void runFuzzSession(const uint8_t* data, std::size_t size) {
    static const int ready = [] {
        allocateHashTables();
        initGeometry();
        return 1;
    }();
    (void)ready;

    resetGameControl();
    resetXboardState();
    setupPosition(INITIAL_POSITION);
    setInputText(withoutDroppedWords(std::string(reinterpret_cast<const char*>(data), size)));
    while (running > 0) {
        // Force mode before every pass: the engine never has the move, never ponders or
        // analyses, whatever the previous word ("go", "white", "analyze") asked for.
        forceMode = 1;
        analyseMode = 0;
        mainLoopPass();
    }
    useStandardInput();
}
