// Standard input of the program compiled to WebAssembly: the page's shared ring
// (system/browserInput.h).
#include "system/browserInput.h"
#include "system/inputSource.h"

void readStandardInput() {
    char chunk[4096];
    int count = browserInputRead(chunk, int(sizeof chunk));
    if (count > 0)
        appendInput(chunk, std::size_t(count));
    else
        endInput();
}

InputWaiting pollStandardInputForWord() {
    return browserInputWaiting() ? InputWaiting::READABLE : InputWaiting::NOTHING;
}

InputWaiting pollStandardInputForLine() { return pollStandardInputForWord(); }

// The ring is the same one whenever it is asked.
void forgetStandardInput() {}
