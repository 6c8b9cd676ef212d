#include "system/browserInput.h"

#include <emscripten.h>

namespace {

// The ring's header, as web/engine/inputRing.js writes it: 32-bit counters before the bytes, each
// named by its index in an Int32Array, which is how Atomics takes them. The fourth is unused.
constexpr int ringHeaderBytes = 16;
constexpr int ringWrittenAt = 0;  // bytes written, by the page
constexpr int ringReadAt = 1;     // bytes read, here
constexpr int ringClosedAt = 2;   // 1 once the page will write no more
static_assert(ringHeaderBytes % 4 == 0 && ringClosedAt < ringHeaderBytes / 4,
              "the counters lie in the header");

// clang-format off
// The ring's views and its counters' indices, made once and kept on the module, as a search
// polls often. An EM_JS body is JavaScript text, which cannot name the constants above: they
// come in here as arguments, and the functions below read them from the module.
EM_JS(void, openRing, (int headerBytes, int writtenAt, int readAt, int closedAt), {
    const ring = Module['falconteInput'];
    Module['falconteRing'] = {
        control: new Int32Array(ring, 0, headerBytes / 4),
        bytes: new Uint8Array(ring, headerBytes),
        writtenAt: writtenAt,
        readAt: readAt,
        closedAt: closedAt,
    };
});

// Takes waiting bytes into buffer, at most size (above 0); with wait 0 returns at once with 0
// when nothing waits. Returns -1 at the end of input. The wait wakes up every 50 ms as well as
// when notified, so that a close that comes between the check and the wait cannot leave the
// reader asleep.
EM_JS(int, takeFromRing, (char* buffer, int size, int wait), {
    const ring = Module['falconteRing'];
    const control = ring.control;
    const bytes = ring.bytes;
    const mask = bytes.length - 1;
    for (;;) {
        const written = Atomics.load(control, ring.writtenAt);
        const read = Atomics.load(control, ring.readAt);
        if (written !== read) {
            const count = Math.min((written - read) | 0, size);
            for (let i = 0; i < count; ++i) HEAPU8[buffer + i] = bytes[(read + i) & mask];
            Atomics.store(control, ring.readAt, (read + count) | 0);
            Atomics.notify(control, ring.readAt);
            return count;
        }
        if (Atomics.load(control, ring.closedAt)) return -1;
        if (!wait) return 0;
        Atomics.wait(control, ring.writtenAt, written, 50);
    }
});

// Bytes not yet read, or a closed ring: a read would not block.
EM_JS(int, ringWaiting, (), {
    const ring = Module['falconteRing'];
    const control = ring.control;
    return Atomics.load(control, ring.writtenAt) !== Atomics.load(control, ring.readAt) ||
        Atomics.load(control, ring.closedAt) ? 1 : 0;
});
// clang-format on

bool ringOpened = false;

void openRingOnce() {
    if (ringOpened) return;
    openRing(ringHeaderBytes, ringWrittenAt, ringReadAt, ringClosedAt);
    ringOpened = true;
}

}  // namespace

int browserInputWaiting() {
    openRingOnce();
    return ringWaiting();
}

int browserInputRead(char* buffer, int size) {
    openRingOnce();
    int count = takeFromRing(buffer, size, 1);
    return count > 0 ? count : 0;
}
