// The writing end of the engine's standard input (system/browserInput.h reads the other end): a
// SharedArrayBuffer of four 32-bit counters (bytes written, bytes read, closed, unused) and a ring
// of a power-of-two number of bytes. The page, or uci.js under Node.js, writes command lines; the
// engine takes them while it waits and when it polls during a search. Bytes that do not fit wait
// here and are written as the engine reads.
'use strict';

// The header, as system/browserInput.cpp reads it: 32-bit counters before the bytes, each named by
// its index in an Int32Array, which is how Atomics takes them. The fourth is unused.
const RING_HEADER_BYTES = 16;
const RING_WRITTEN_AT = 0; // bytes written, here
const RING_READ_AT = 1; // bytes read, by the engine
const RING_CLOSED_AT = 2; // 1 once nothing more will be written

class InputRing {
    constructor(capacity = 65536) {
        this.buffer = new SharedArrayBuffer(RING_HEADER_BYTES + capacity);
        this.control = new Int32Array(this.buffer, 0, RING_HEADER_BYTES / 4);
        this.bytes = new Uint8Array(this.buffer, RING_HEADER_BYTES);
        this.pending = [];
        this.timer = null;
    }

    // Text as UTF-8, or bytes.
    write(data) {
        const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
        this.pending.push(bytes);
        this.flush();
    }

    close() {
        this.closing = true;
        this.flush();
    }

    flush() {
        const mask = this.bytes.length - 1;
        while (this.pending.length > 0) {
            const written = Atomics.load(this.control, RING_WRITTEN_AT);
            const free =
                this.bytes.length - ((written - Atomics.load(this.control, RING_READ_AT)) | 0);
            if (free === 0) break;
            const chunk = this.pending[0];
            const count = Math.min(free, chunk.length);
            for (let i = 0; i < count; ++i) this.bytes[(written + i) & mask] = chunk[i];
            Atomics.store(this.control, RING_WRITTEN_AT, (written + count) | 0);
            Atomics.notify(this.control, RING_WRITTEN_AT);
            if (count === chunk.length) this.pending.shift();
            else this.pending[0] = chunk.subarray(count);
        }
        if (this.pending.length > 0) {
            // The engine is behind (a long paste): try again shortly.
            if (this.timer === null)
                this.timer = setTimeout(() => {
                    this.timer = null;
                    this.flush();
                }, 10);
            return;
        }
        if (this.closing) {
            Atomics.store(this.control, RING_CLOSED_AT, 1);
            // The engine sleeps on the written counter, so the close wakes it there.
            Atomics.notify(this.control, RING_WRITTEN_AT);
        }
    }
}

if (typeof module !== 'undefined') module.exports = { InputRing };
