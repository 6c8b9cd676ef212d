// An engine process driven line by line over its pipes: what the UCI and the xboard drivers share.
// Neither protocol's engines are trusted to keep time or to stay alive, so every wait has a
// deadline and a process that dies is reported, never waited for.
'use strict';

const { spawn } = require('node:child_process');

// How long a polite quit may take before the process is killed.
const QUIT_MS = 2000;

class EngineProcess {
    // binary: the program; args: its arguments; log: a function given every line sent (">") and
    // received ("<"), or null.
    constructor(binary, args, log) {
        this.binary = binary;
        this.args = args;
        this.log = log;
        this.process = null;
        this.buffer = '';
        this.waiters = [];
        this.exited = null; // { code, signal } once the process has ended
        this.stderrTail = '';
        this.name = '';
    }

    spawn() {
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
        // as gone, so a move written just before a crash still counts.
        this.process.on('close', (code, signal) => this.ended({ code, signal }));
    }

    send(line) {
        if (this.exited || !this.process) return;
        if (this.log) this.log('>', line);
        this.process.stdin.write(line + '\n');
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

    // Every line read, before the waiters see it; a driver reads unasked-for lines here.
    heard() {}

    receive(chunk) {
        this.buffer += chunk;
        let end;
        while ((end = this.buffer.indexOf('\n')) >= 0) {
            const line = this.buffer.slice(0, end).replace(/\r$/, '');
            this.buffer = this.buffer.slice(end + 1);
            if (this.log) this.log('<', line);
            this.heard(line);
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

module.exports = { EngineProcess, QUIT_MS };
