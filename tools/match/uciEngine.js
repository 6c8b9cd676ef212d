// One UCI engine process. The match runner and the time-to-depth measure both use it; the
// process, its lines and its deadlines are engineProcess.js's.
'use strict';

const { EngineProcess, QUIT_MS } = require('./engineProcess');
// The page's own reader of "info" lines (an ES module, which require loads from Node.js 20.19 on),
// so that the tools and the page read a score and its bound alike.
const { parseInfo } = require('../../web/engine/uciInfo.js');

// How long the handshake and isready may take before the engine is judged hung.
const HANDSHAKE_MS = 10000;

class UciEngine extends EngineProcess {
    // binary: the program; args: its arguments (Falconte chooses UCI from the argument "uci");
    // log: a function given every line sent (">") and received ("<"), or null.
    constructor(binary, args, log) {
        super(binary, args, log);
        this.options = new Map(); // lower-case name -> the "option" line
    }

    // Starts the process and runs the handshake; resolves once "uciok" has come.
    async start() {
        this.spawn();
        this.send('uci');
        await this.waitFor((line) => {
            const option = /^option\s+name\s+(.*?)\s+type\s/.exec(line);
            if (option) this.options.set(option[1].toLowerCase(), line);
            const id = /^id\s+name\s+(.*)$/.exec(line);
            if (id) this.name = id[1];
            return line === 'uciok';
        }, HANDSHAKE_MS, 'uciok');
    }

    offers(option) {
        return this.options.has(option.toLowerCase());
    }

    // Sends the options, then isready; resolves with the "info string" lines the engine answered
    // them with (an engine explains an option it refuses that way, or says nothing).
    async configure(options) {
        for (const [name, value] of options) this.send(`setoption name ${name} value ${value}`);
        return this.ready();
    }

    // isready, answered by readyok; resolves with the info strings that came before it.
    async ready() {
        const strings = [];
        this.send('isready');
        await this.waitFor((line) => {
            if (line.startsWith('info string ')) strings.push(line.slice('info string '.length));
            return line === 'readyok';
        }, HANDSHAKE_MS, 'readyok');
        return strings;
    }

    // Sends a go command and waits for bestmove for at most limitMs (Infinity: no limit).
    // Resolves with { outcome, bestmove, ponder, infos, elapsedMs }, outcome being "move",
    // "timeout" (the limit passed first; the search is then stopped, or the process killed when
    // it does not answer the stop) or "exit" (the process ended). elapsedMs runs from the write
    // of the go line to the reading of the bestmove line.
    go(command, limitMs) {
        const infos = [];
        const started = process.hrtime.bigint();
        const elapsed = () => Number(process.hrtime.bigint() - started) / 1e6;
        return new Promise((resolve) => {
            let timer = null;
            const waiter = {
                test: (line) => {
                    if (line.startsWith('info ')) {
                        infos.push(parseInfo(line));
                        return false;
                    }
                    return /^bestmove(\s|$)/.test(line);
                },
                resolve: (line) => {
                    const elapsedMs = elapsed();
                    if (timer) clearTimeout(timer);
                    const words = line.trim().split(/\s+/);
                    const ponderAt = words.indexOf('ponder');
                    resolve({
                        outcome: 'move', bestmove: words[1] || '',
                        ponder: ponderAt > 0 ? words[ponderAt + 1] : undefined, infos, elapsedMs,
                    });
                },
                reject: () => {
                    if (timer) clearTimeout(timer);
                    resolve({ outcome: 'exit', bestmove: '', infos, elapsedMs: elapsed() });
                },
            };
            this.waiters.push(waiter);
            this.send(command);
            if (this.exited) {
                this.drop(waiter);
                waiter.reject();
                return;
            }
            if (Number.isFinite(limitMs)) {
                timer = setTimeout(() => {
                    this.drop(waiter);
                    const elapsedMs = elapsed();
                    resolve({ outcome: 'timeout', bestmove: '', infos, elapsedMs });
                    this.abandonSearch();
                }, Math.max(0, limitMs));
            }
        });
    }

    // Asks for a move in the game whose moves so far are lans, with the clocks in milliseconds
    // ({ w, b }) and color the engine's side: "position" and "go" with both clocks, answered as
    // go answers, the move also under the name the xboard driver gives it.
    async play({ lans, clock, color, tc }) {
        this.send(lans.length ? `position startpos moves ${lans.join(' ')}` : 'position startpos');
        // The engine is told whole milliseconds, never more than it has.
        const answer = await this.go(
            `go wtime ${Math.floor(clock.w)} btime ${Math.floor(clock.b)} ` +
            `winc ${tc.incrementMs} binc ${tc.incrementMs}`, clock[color]);
        return { ...answer, move: answer.bestmove };
    }

    // A search whose answer no longer counts: stop it, and kill the process if it will not say
    // bestmove soon after.
    abandonSearch() {
        this.send('stop');
        this.waitFor((line) => /^bestmove(\s|$)/.test(line), QUIT_MS, 'bestmove after stop')
            .catch(() => this.kill());
    }
}

module.exports = { UciEngine, parseInfo };
