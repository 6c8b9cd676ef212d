// The WebAssembly engine under Node.js (node build-web/uci.js) against the native program
// (build/falconte uci): the same sessions must get the same answers. Searches bounded by depth,
// nodes or a mate are compared line by line, with only the clock's fields (time, nps) left out;
// searches bounded by the clock or by "stop" are compared by their shape: the same lines apart
// from the thinking, a legal best move, and each in its own time.
// Run by web/test/run.sh: FALCONTE_WEB (build-web) and FALCONTE_NATIVE (build) name the builds.
'use strict';
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { Chess } = require('chess.js');

const root = path.resolve(__dirname, '../..');
const web = path.resolve(process.env.FALCONTE_WEB || path.join(root, 'build-web'));
const native = path.resolve(process.env.FALCONTE_NATIVE || path.join(root, 'build'));

// The program and its arguments for each build.
const programs = {
    native: (args) => [path.join(native, 'falconte'), args],
    wasm: (args) => [process.execPath, [path.join(web, 'uci.js'), ...args]],
};

// Writes the session's lines; a number in the script is a pause in milliseconds, and { until }
// waits for that output line (so that a timed part starts once the module has loaded). Resolves with
// the output's lines, when each arrived and when each input line was written (ms after the
// start).
function runSession(which, script, args = ['uci']) {
    const [command, commandArgs] = programs[which](args);
    return new Promise((resolve, reject) => {
        const child = spawn(command, commandArgs, { stdio: ['pipe', 'pipe', 'inherit'] });
        const started = Date.now();
        const lines = [];
        const times = [];
        const written = {};
        let awaited = null; // { text, resolve }
        let rest = '';
        child.stdout.setEncoding('utf8');
        child.stdout.on('data', (chunk) => {
            const parts = (rest + chunk).split('\n');
            rest = parts.pop();
            for (const line of parts) {
                lines.push(line);
                times.push(Date.now() - started);
                if (awaited && line === awaited.text) awaited.resolve();
            }
        });
        const timer = setTimeout(() => {
            child.kill('SIGKILL');
            reject(new Error(`${which}: the session did not end\n${lines.join('\n')}`));
        }, 60000);
        child.on('error', reject);
        child.on('close', (code) => {
            clearTimeout(timer);
            resolve({ lines, times, written, code });
        });
        (async () => {
            for (const step of script) {
                if (typeof step === 'number') await new Promise((r) => setTimeout(r, step));
                else if (typeof step === 'object') {
                    if (!lines.includes(step.until))
                        await new Promise((resolve) => (awaited = { text: step.until, resolve }));
                } else {
                    written[step] = Date.now() - started;
                    child.stdin.write(step + '\n');
                }
            }
            child.stdin.end();
        })();
    });
}

// The clock's fields differ from run to run and from machine to machine. The WebAssembly build
// has one thread, so its Threads option ends at 1.
function withoutClock(line) {
    return line.replace(/ (time|nps) \d+/g, '');
}
function asWebAssembly(line) {
    return withoutClock(line).replace(
        /^(option name Threads type spin default 1 min 1 max) \d+$/,
        '$1 1'
    );
}

const NO_BOOK = 'setoption name OwnBook value false';

// Sessions whose every line is determined: the answers must be the same, byte for byte apart
// from the clock's fields.
const exactSessions = [
    { name: 'handshake', script: ['uci', 'isready', 'quit'] },
    // Without the argument "uci" (the argument "console" is no command): the banner, then UCI
    // chosen by the first word.
    { name: 'UCI by the first word', script: ['uci', 'isready', 'quit'], args: ['console'] },
    {
        name: 'options, good and bad',
        script: [
            'uci',
            'setoption name Hash value 16',
            'setoption name Hash value 0',
            'setoption name MultiPV value 65',
            'setoption name Nonsense value 3',
            'setoption name Style value 2',
            'setoption name Clear Hash',
            'setoption name OwnBook value maybe',
            'isready',
            'quit',
        ],
    },
    {
        name: 'position and moves, with the moves GUIs write differently',
        script: [
            'uci',
            NO_BOOK,
            'position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1h1',
            'go depth 4',
            'position fen r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1 moves b7a8Q e8c8',
            'go depth 3',
            'position startpos moves e2e4 e2e4 d7d5',
            'go depth 3',
            'quit',
        ],
    },
    {
        name: 'go depth with MultiPV 3',
        script: [
            'uci',
            NO_BOOK,
            'setoption name MultiPV value 3',
            'position startpos moves d2d4',
            'go depth 5',
            'quit',
        ],
    },
    {
        name: 'go nodes',
        script: ['uci', NO_BOOK, 'position startpos', 'go nodes 20000', 'isready', 'quit'],
    },
    {
        name: 'go mate and searchmoves',
        script: [
            'uci',
            NO_BOOK,
            'position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1',
            'go mate 1',
            'position startpos',
            'go depth 4 searchmoves a2a3 h2h4 e2e5',
            'quit',
        ],
    },
    {
        name: 'no legal move',
        script: [
            'uci',
            'position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1',
            'go depth 3',
            'position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1 moves d1d8',
            'go depth 3',
            'quit',
        ],
    },
    {
        name: 'bad input',
        script: [
            'uci',
            'hello there',
            'position fen not/a/fen w - - 0 1',
            'position startpos moves e2e5',
            'go depth x',
            'go movetime -5 depth 2',
            '',
            'setoption',
            'isready',
            'quit',
        ],
    },
];

for (const session of exactSessions) {
    test(`same answers as the native program: ${session.name}`, async () => {
        const [a, b] = await Promise.all([
            runSession('native', session.script, session.args),
            runSession('wasm', session.script, session.args),
        ]);
        assert.deepStrictEqual(b.lines.map(withoutClock), a.lines.map(asWebAssembly));
        assert.strictEqual(b.code, 0);
    });
}

// The best move of a session's last "bestmove", checked legal in the position by chess.js.
function assertLegalBest(lines, fen) {
    const best = lines.filter((l) => l.startsWith('bestmove'));
    assert.ok(best.length > 0, 'no bestmove:\n' + lines.join('\n'));
    const move = best[best.length - 1].split(' ')[1];
    const chess = new Chess(fen);
    assert.doesNotThrow(
        () => chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] }),
        move
    );
    return best;
}

// The lines that are not thinking, in order.
function answers(lines) {
    return lines
        .filter((l) => !l.startsWith('info'))
        .map((l) => (l.startsWith('bestmove') ? 'bestmove' : l));
}

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const AFTER_E4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1';

// Sessions bounded by the clock or by "stop": when the best move comes is part of the answer.
// after: the input line the best move answers, and the least and most time in ms between the
// two (the most with room for a loaded machine).
const PONDER = 'setoption name Ponder value true';
const READY = ['isready', { until: 'readyok' }];
const timedSessions = [
    {
        name: 'go movetime',
        script: ['uci', NO_BOOK, ...READY, 'position startpos', 'go movetime 300', 1500, 'quit'],
        fen: START,
        after: ['go movetime 300', 280, 800],
    },
    {
        name: 'go with the clock',
        script: [
            'uci',
            NO_BOOK,
            ...READY,
            'position startpos moves e2e4',
            'go wtime 3000 btime 3000 winc 100 binc 100',
            2500,
            'quit',
        ],
        fen: AFTER_E4,
        after: ['go wtime 3000 btime 3000 winc 100 binc 100', 0, 2000],
    },
    {
        name: 'go infinite then stop',
        script: [
            'uci',
            NO_BOOK,
            ...READY,
            'position startpos',
            'go infinite',
            700,
            'stop',
            500,
            'quit',
        ],
        fen: START,
        after: ['stop', 0, 150],
    },
    {
        name: 'isready during a search',
        script: [
            'uci',
            NO_BOOK,
            ...READY,
            'position startpos',
            'go infinite',
            400,
            'isready',
            400,
            'stop',
            500,
            'quit',
        ],
        fen: START,
        after: ['stop', 0, 150],
    },
    {
        name: 'ponder then ponderhit',
        script: [
            'uci',
            PONDER,
            NO_BOOK,
            ...READY,
            'position startpos moves e2e4',
            'go ponder wtime 2000 btime 2000',
            400,
            'ponderhit',
            2500,
            'quit',
        ],
        fen: AFTER_E4,
        after: ['ponderhit', 0, 2000],
    },
    {
        name: 'ponder then stop',
        script: [
            'uci',
            PONDER,
            NO_BOOK,
            ...READY,
            'position startpos moves e2e4',
            'go ponder wtime 60000 btime 60000',
            600,
            'stop',
            500,
            'quit',
        ],
        fen: AFTER_E4,
        after: ['stop', 0, 150],
    },
];

for (const session of timedSessions) {
    test(`same kind of answers as the native program: ${session.name}`, async () => {
        const a = await runSession('native', session.script);
        const b = await runSession('wasm', session.script);
        assert.deepStrictEqual(answers(b.lines), answers(a.lines.map(asWebAssembly)));
        assertLegalBest(b.lines, session.fen);
        // The thinking lines are thinking lines, with a score and a line of moves.
        for (const line of b.lines.filter((l) => l.startsWith('info depth') && l.includes(' pv ')))
            assert.match(
                line,
                /^info depth \d+ seldepth \d+ multipv 1 score (cp|mate) -?\d+ .*pv [a-h][1-8]/
            );
        // The best move came in its time.
        const [line, least, most] = session.after;
        const at = b.times[b.lines.findIndex((l) => l.startsWith('bestmove'))] - b.written[line];
        assert.ok(
            at >= least && at <= most,
            `bestmove ${at} ms after "${line}", expected ${least} to ${most}`
        );
    });
}

test('Threads above 1: the WebAssembly build refuses them and goes on with one', async () => {
    const { lines, code } = await runSession('wasm', [
        'uci',
        'setoption name Threads value 2',
        NO_BOOK,
        'position startpos',
        'go depth 3',
        'quit',
    ]);
    assert.strictEqual(code, 0);
    assert.ok(
        lines.includes('info string valore fuori intervallo per Threads: 2 (1..1)'),
        lines.join('\n')
    );
    assert.ok(lines.some((l) => l.startsWith('bestmove')));
});

test('bench under Node.js: the signature of the native program', async () => {
    const expected = fs.readFileSync(path.join(root, 'tools/bench/signature'), 'utf8').trim();
    const { lines, code } = await runSession('wasm', [], ['bench']);
    assert.strictEqual(code, 0);
    const last = lines[lines.length - 1];
    const match = /^(\d+) nodes (\d+) nps$/.exec(last);
    assert.ok(match, last);
    assert.strictEqual(match[1], expected);
    console.log(`# WebAssembly under Node.js: ${last}`);
});
