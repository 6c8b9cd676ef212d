#include "system/browserInput.h"

#include <emscripten.h>

namespace {

// Takes waiting bytes into buffer, at most size (above 0); with wait 0 returns at once with 0
// when nothing waits. Returns -1 at the end of input. The wait wakes up every 50 ms as well as
// when notified, so that a close that comes between the check and the wait cannot leave the
// reader asleep. The ring's views are made once and kept on the module: a search polls often.
// clang-format off
EM_JS(int, takeFromRing, (char* buffer, int size, int wait), {
    const ring = Module['falconteInput'];
    const control = Module['falconteControl'] || (Module['falconteControl'] = new Int32Array(ring, 0, 4));
    const bytes = Module['falconteBytes'] || (Module['falconteBytes'] = new Uint8Array(ring, 16));
    const mask = bytes.length - 1;
    for (;;) {
        const written = Atomics.load(control, 0);
        const read = Atomics.load(control, 1);
        if (written !== read) {
            const count = Math.min((written - read) | 0, size);
            for (let i = 0; i < count; ++i) HEAPU8[buffer + i] = bytes[(read + i) & mask];
            Atomics.store(control, 1, (read + count) | 0);
            Atomics.notify(control, 1);
            return count;
        }
        if (Atomics.load(control, 2)) return -1;
        if (!wait) return 0;
        Atomics.wait(control, 0, written, 50);
    }
});

// Bytes not yet read, or a closed ring: a read would not block.
EM_JS(int, ringWaiting, (), {
    const control = Module['falconteControl'] || (Module['falconteControl'] = new Int32Array(Module['falconteInput'], 0, 4));
    return Atomics.load(control, 0) !== Atomics.load(control, 1) || Atomics.load(control, 2) ? 1 : 0;
});
// clang-format on

}  // namespace

int browserInputWaiting() { return ringWaiting(); }

int browserInputRead(char* buffer, int size) {
    int count = takeFromRing(buffer, size, 1);
    return count > 0 ? count : 0;
}
