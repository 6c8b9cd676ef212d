// The page's side of the engine: the Web Worker that runs the WebAssembly program, the ring its
// commands go into, and the searches asked of it. Each "go" becomes a search record; the engine
// answers them in order with "bestmove", so the oldest record owns the info lines that arrive.
// A search the page no longer wants (a new game, a take-back, a changed position, the stop
// button) is cancelled: "stop" goes out, and its lines and move are dropped when they come.

export class EngineClient {
    constructor({ onFailure = () => {} } = {}) {
        this.searches = [];
        this.stopLatencies = []; // ms from writing "stop" to reading its "bestmove"
        this.onFailure = onFailure;
        this.failed = false;
        this.listeners = [];
        this.sent = [];
        this.isReady = false;
        this.ready = new Promise((resolve) => (this.resolveReady = resolve));
        // The input ring is a SharedArrayBuffer, which browsers give only to cross-origin
        // isolated pages: elsewhere there is no engine, and the page says so.
        this.unavailable =
            typeof SharedArrayBuffer === 'undefined' || !globalThis.crossOriginIsolated;
        if (this.unavailable) return;
        this.ring = new InputRing();
        this.worker = new Worker('engineWorker.js');
        this.worker.onmessage = (event) => this.receive(event.data);
        this.worker.onerror = (event) => this.fail(event.message || 'errore del worker');
        this.worker.postMessage({ type: 'start', ring: this.ring.buffer });
        this.send('uci');
    }

    send(command) {
        if (this.unavailable) return;
        this.ring.write(command + '\n');
        // The last commands, for tests and the curious.
        this.sent.push(command);
        if (this.sent.length > 100) this.sent.shift();
    }

    // Every line the engine writes, for tests and the curious (window.falconte.engine).
    onLine(listener) {
        this.listeners.push(listener);
    }

    fail(reason) {
        if (this.failed) return;
        this.failed = true;
        this.onFailure(reason);
    }

    receive(message) {
        if (message.type === 'exit' || message.type === 'abort') {
            this.fail(message.reason || `il motore è terminato (${message.code})`);
            return;
        }
        if (message.type !== 'line') return;
        const line = message.line;
        for (const listener of this.listeners) listener(line);
        if (line === 'uciok') {
            this.isReady = true;
            this.resolveReady();
            return;
        }
        const search = this.searches[0];
        if (!search) return;
        if (line.startsWith('bestmove')) {
            this.searches.shift();
            if (search.stopSentAt !== undefined)
                this.stopLatencies.push(performance.now() - search.stopSentAt);
            if (!search.cancelled) {
                const words = line.split(/\s+/);
                search.onBestMove(words[1], words[3]);
            }
        } else if (line.startsWith('info') && !search.cancelled) {
            search.onInfo(line);
        }
    }

    // position: the text after "position"; limits: the text after "go".
    go(position, limits, { onInfo = () => {}, onBestMove = () => {} } = {}) {
        if (this.unavailable) return;
        this.cancel();
        this.send('position ' + position);
        this.send('go ' + limits);
        this.searches.push({ onInfo, onBestMove, cancelled: false });
    }

    // The first search of a fresh module runs code that the browser compiles on its first call,
    // which made the first "stop" take up to 100 ms: a short search at start-up, whose answer
    // nobody waits for, pays for that before anyone does.
    warmUp() {
        if (this.unavailable) return;
        this.send('position startpos');
        this.send('go depth 5');
        this.searches.push({ onInfo() {}, onBestMove() {}, cancelled: true });
    }

    // Ends whatever runs; its lines and move will be ignored.
    cancel() {
        for (const search of this.searches) {
            if (search.cancelled) continue;
            search.cancelled = true;
            search.stopSentAt = performance.now();
            this.send('stop');
        }
    }

    // No search asked and not yet answered.
    idle() {
        return this.searches.length === 0;
    }
}
