// One UCI engine process, driven line by line over its pipes. The match runner and the
// time-to-depth measure both use it; neither trusts the engine to keep time or to stay alive, so
// every wait has a deadline and a process that dies is reported, never waited for.
'use strict';

const { spawn } = require('node:child_process');

// How long the handshake, isready and a polite quit may take before the engine is judged hung.
const HANDSHAKE_MS = 10000;
const QUIT_MS = 2000;

// The fields of an "info" line that the tools read; the pv and strings keep the rest of the line.
function parseInfo(line) {
    const words = line.trim().split(/\s+/);
    const info = {};
    for (let i = 1; i < words.length; ++i) {
        const word = words[i];
        if (word === 'string') {
            info.string = words.slice(i + 1).join(' ');
            break;
        }
        if (word === 'pv') {
            info.pv = words.slice(i + 1);
            break;
        }
        if (word === 'score') {
            const unit = words[i + 1];
            const value = Number(words[i + 2]);
            if ((unit === 'cp' || unit === 'mate') && Number.isFinite(value)) {
                info.score = { unit, value };
                i += 2;
                if (words[i + 1] === 'lowerbound' || words[i + 1] === 'upperbound') {
                    info.score.bound = words[i + 1];
                    ++i;
                }
            }
            continue;
        }
        if (['depth', 'seldepth', 'multipv', 'nodes', 'nps', 'time', 'hashfull',
             'currmovenumber'].includes(word)) {
            const value = Number(words[i + 1]);
            if (Number.isFinite(value)) info[word] = value;
            ++i;
        }
    }
    return info;
}

class UciEngine {
    // binary: the program; args: its arguments (Falconte chooses UCI from the argument "uci");
    // log: a function given every line sent (">") and received ("<"), or null.
    constructor(binary, args, log) {
        this.binary = binary;
        this.args = args;
        this.log = log;
        this.process = null;
        this.buffer = '';
        this.waiters = [];
        this.exited = null; // { code, signal } once the process has ended
        this.stderrTail = '';
        this.options = new Map(); // lower-case name -> the "option" line
        this.name = '';
    }

    // Starts the process and runs the handshake; resolves once "uciok" has come.
    async start() {
        this.process = spawn(this.binary, this.args, { stdio: ['pipe', 'pipe', 'pipe'] });
        this.process.stdout.setEncoding('utf8');
        this.process.stdout.on('data', (chunk) => this.receive(chunk));
        this.process.stderr.setEncoding('utf8');
        this.process.stderr.on('data', (chunk) => {
            this.stderrTail = (this.stderrTail + chunk).slice(-2000);
        });
        // A write to a process that has died raises EPIPE here; its exit is what gets reported.
        this.process.stdin.on('error', () => {});
        this.process.on('error', (error) => this.ended({ code: null, signal: null, error }));
        // "close" rather than "exit": the last lines the process wrote are read before it counts
        // as gone, so a bestmove written just before a crash still counts.
        this.process.on('close', (code, signal) => this.ended({ code, signal }));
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

    send(line) {
        if (this.exited || !this.process) return;
        if (this.log) this.log('>', line);
        this.process.stdin.write(line + '\n');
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

    // A search whose answer no longer counts: stop it, and kill the process if it will not say
    // bestmove soon after.
    abandonSearch() {
        this.send('stop');
        this.waitFor((line) => /^bestmove(\s|$)/.test(line), QUIT_MS, 'bestmove after stop')
            .catch(() => this.kill());
    }

    // quit, then a kill if the process is still there after a while.
    async quit() {
        if (!this.process || this.exited) return;
        this.send('quit');
        const gone = new Promise((resolve) => this.process.once('close', resolve));
        const late = new Promise((resolve) => setTimeout(resolve, QUIT_MS, 'late'));
        if ((await Promise.race([gone, late])) === 'late' && !this.exited) {
            this.kill();
            await gone;
        }
    }

    kill() {
        if (this.process && !this.exited) this.process.kill('SIGKILL');
    }

    // What ended the process, for a report: its exit code or signal and its last error output.
    exitText() {
        if (!this.exited) return 'running';
        const { code, signal, error } = this.exited;
        let text = error ? `could not run: ${error.message}`
                         : signal ? `killed by ${signal}` : `exited with code ${code}`;
        const tail = this.stderrTail.trim();
        if (tail) text += `; stderr: ${tail.split('\n').slice(-3).join(' | ')}`;
        return text;
    }

    // Resolves with the first line that passes test (test sees every line in between);
    // rejects when timeoutMs passes or the process ends first.
    waitFor(test, timeoutMs, what) {
        return new Promise((resolve, reject) => {
            let timer = null;
            const waiter = {
                test,
                resolve: (line) => {
                    clearTimeout(timer);
                    resolve(line);
                },
                reject: (reason) => {
                    clearTimeout(timer);
                    reject(new Error(`${this.binary}: no ${what}: ${reason}`));
                },
            };
            if (this.exited) {
                waiter.reject(this.exitText());
                return;
            }
            timer = setTimeout(() => {
                this.drop(waiter);
                waiter.reject(`nothing within ${timeoutMs} ms`);
            }, timeoutMs);
            this.waiters.push(waiter);
        });
    }

    drop(waiter) {
        this.waiters = this.waiters.filter((w) => w !== waiter);
    }

    receive(chunk) {
        this.buffer += chunk;
        let end;
        while ((end = this.buffer.indexOf('\n')) >= 0) {
            const line = this.buffer.slice(0, end).replace(/\r$/, '');
            this.buffer = this.buffer.slice(end + 1);
            if (this.log) this.log('<', line);
            // The oldest waiter sees the line first; one that is satisfied by it is done.
            for (const waiter of [...this.waiters]) {
                if (waiter.test(line)) {
                    this.drop(waiter);
                    waiter.resolve(line);
                    break;
                }
            }
        }
    }

    ended(how) {
        if (this.exited) return;
        this.exited = how;
        const waiters = this.waiters;
        this.waiters = [];
        for (const waiter of waiters) waiter.reject(this.exitText());
    }
}

module.exports = { UciEngine, parseInfo };
