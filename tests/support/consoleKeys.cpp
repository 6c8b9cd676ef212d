/*
 * Gives the tests one shared console input handle, opened on first use, and writes synthetic key
 * events into it. The handle from consoleInput() is what typeKeys() expects.
 */
#include "tests/support/consoleKeys.h"

#include <vector>

namespace {

HANDLE openConsoleInput() {
    HANDLE input =
        CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    // GetConsoleMode fails on a handle that is no console input, so an unusable one counts as
    // none.
    if (input != INVALID_HANDLE_VALUE && GetConsoleMode(input, &mode)) return input;
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    return nullptr;
}

}  // namespace

HANDLE consoleInput() {
    static HANDLE input = nullptr;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failure is remembered too and later calls return nullptr at
        // once.
        tried = true;
        input = openConsoleInput();
        if (input == nullptr) {
            // A process can have only one console: AllocConsole fails until the old one is let go.
            FreeConsole();
            if (AllocConsole()) input = openConsoleInput();
        }
    }
    return input;
}

bool typeKeys(HANDLE console, const std::string& text) {
    std::vector<INPUT_RECORD> keys;
    for (char c : text) {
        for (BOOL down : {TRUE, FALSE}) {
            INPUT_RECORD key = {};
            key.EventType = KEY_EVENT;
            key.Event.KeyEvent.bKeyDown = down;
            key.Event.KeyEvent.wRepeatCount = 1;
            // The shift state in the high byte is dropped: 'a' and 'A' give the same key code and
            // differ in AsciiChar.
            key.Event.KeyEvent.wVirtualKeyCode =
                c == '\r' ? VK_RETURN : WORD(LOBYTE(VkKeyScanA(c)));
            key.Event.KeyEvent.uChar.AsciiChar = c;
            keys.push_back(key);
        }
    }
    DWORD written = 0;
    return WriteConsoleInputA(console, keys.data(), DWORD(keys.size()), &written) &&
           written == keys.size();
}
