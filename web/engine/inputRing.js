// The writing end of the engine's standard input (system/browserInput.h reads the other end): a
// SharedArrayBuffer of four 32-bit counters (bytes written, bytes read, closed, unused) and a ring
// of a power-of-two number of bytes. The page, or uci.js under Node.js, writes command lines; the
// engine takes them while it waits and when it polls during a search. Bytes that do not fit wait
// here and are written as the engine reads.
'use strict';

class InputRing {
    constructor(capacity = 65536) {
        this.buffer = new SharedArrayBuffer(16 + capacity);
        this.control = new Int32Array(this.buffer, 0, 4);
        this.bytes = new Uint8Array(this.buffer, 16);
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
            const written = Atomics.load(this.control, 0);
            const free = this.bytes.length - ((written - Atomics.load(this.control, 1)) | 0);
            if (free === 0) break;
            const chunk = this.pending[0];
            const count = Math.min(free, chunk.length);
            for (let i = 0; i < count; ++i) this.bytes[(written + i) & mask] = chunk[i];
            Atomics.store(this.control, 0, (written + count) | 0);
            Atomics.notify(this.control, 0);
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
            Atomics.store(this.control, 2, 1);
            Atomics.notify(this.control, 0);
        }
    }
}

if (typeof module !== 'undefined') module.exports = { InputRing };
