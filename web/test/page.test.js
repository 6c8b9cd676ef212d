// The page in real headless Chromium (Debian's, driven by puppeteer-core), served as make
// web-serve serves it: games played by clicking and dragging, a promotion, take-back, a position
// from FEN, analysis started, followed and stopped, a fast game played to its end and its PGN
// read back by chess.js, bad input refused with the game left as it was, a PGN of several games
// and one of 10,000 half-moves, choices made before the first move, the clocks, a move made
// while the engine loads, the arrow keys, a reload, the dark scheme, a phone's first screen and
// its tap targets, and the engine's bench inside the browser;
// and make web-dist's archive on a plain static host: isolated by the service worker after one
// reload, offline, installable, and updated by a new build. Stop latencies, the times of the
// first engine move and of the engine ready on a plain host are printed as "# measured" lines.
'use strict';
const assert = require('node:assert');
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { test, before, after } = require('node:test');
const { Chess } = require('chess.js');
const puppeteer = require('puppeteer-core');

const root = path.resolve(__dirname, '../..');
const web = path.resolve(process.env.FALCONTE_WEB || path.join(root, 'build-web'));
const shots = path.join(web, 'test');
let server;
let browser;
let address;

// The page's server as make web-serve runs it; resolves with the process and its address.
// With a host, the addresses it prints are all read (on 0.0.0.0, the network's after its own).
async function startServer(port, host) {
    const child = spawn(
        process.execPath,
        [path.join(web, 'serve.js'), web, String(port), ...(host ? [host] : [])],
        { stdio: ['ignore', 'pipe', 'inherit'] }
    );
    let printed = '';
    const urls = await new Promise((resolve, reject) => {
        child.stdout.on('data', (chunk) => {
            printed += String(chunk);
            const found = printed.match(/http:\/\/[\d.]+:\d+\//g) || [];
            const wanted = host === '0.0.0.0' ? 1 + networkAddresses().length : 1;
            if (found.length >= wanted) resolve(found);
        });
        child.on('exit', () => reject(new Error('the server ended')));
    });
    return host ? [child, urls] : [child, urls[0]];
}

// The machine's IPv4 addresses other than its loopback, as another device would reach it.
function networkAddresses() {
    return Object.values(os.networkInterfaces())
        .flat()
        .filter((a) => a.family === 'IPv4' && !a.internal)
        .map((a) => a.address);
}

before(async () => {
    fs.mkdirSync(shots, { recursive: true });
    [server, address] = await startServer(18080);
    browser = await puppeteer.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: [
            '--no-sandbox',
            '--disable-gpu',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            '--no-first-run',
            `--user-data-dir=${fs.mkdtempSync('/tmp/falconte-chromium-')}`,
        ],
    });
});

after(async () => {
    if (browser) await browser.close();
    if (server) server.kill();
});

// A page with the engine ready. The page keeps its game and settings in localStorage, which the
// tests' pages share: each starts without them (a reload in the same tab keeps them).
async function openPage({ width = 1200, height = 900, url = address, ready = true } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.evaluateOnNewDocument(() => {
        if (sessionStorage.getItem('falconte-test')) return;
        localStorage.clear();
        sessionStorage.setItem('falconte-test', 'started');
    });
    await page.goto(url, { waitUntil: ready ? 'load' : 'domcontentloaded' });
    if (ready) await waitReady(page);
    return page;
}

async function waitReady(page) {
    await page.waitForFunction(() => window.falconte && window.falconte.readyAt, {
        timeout: 30000,
    });
}

const moveCount = (page) => page.evaluate(() => window.falconte.state.moves.length);
const text = (page, id) => page.$eval('#' + id, (element) => element.textContent);
const fen = (page) => page.$eval('#fen', (element) => element.value);
const pieceOn = (page, square) =>
    page.$eval(`[data-square="${square}"]`, (element) => {
        const piece = element.querySelector('.piece');
        return piece ? piece.dataset.piece : null;
    });

async function click(page, from, to) {
    await page.click(`[data-square="${from}"]`);
    await page.click(`[data-square="${to}"]`);
}

async function drag(page, from, to) {
    const centre = async (square) => {
        const box = await (await page.$(`[data-square="${square}"]`)).boundingBox();
        return [box.x + box.width / 2, box.y + box.height / 2];
    };
    const [x1, y1] = await centre(from);
    const [x2, y2] = await centre(to);
    await page.mouse.move(x1, y1);
    await page.mouse.down();
    await page.mouse.move((x1 + x2) / 2, (y1 + y2) / 2, { steps: 4 });
    await page.mouse.move(x2, y2, { steps: 4 });
    await page.mouse.up();
}

async function waitMoves(page, count, timeout = 30000) {
    await page.waitForFunction((n) => window.falconte.state.moves.length >= n, { timeout }, count);
}

async function setFen(page, value) {
    await page.$eval('details', (element) => (element.open = true));
    await page.$eval('#fen', (element, v) => (element.value = v), value);
    await page.click('#set-fen');
}

async function waitIdle(page, timeout = 2000) {
    await page.waitForFunction(() => window.falconte.engine.idle(), { timeout, polling: 5 });
}

test('a game by clicks and by drag, offline once loaded: each move answered, the last move shown', async () => {
    // Once loaded, the page needs nothing more from its server, which goes away.
    const [ownServer, url] = await startServer(18100);
    const page = await openPage({ url });
    const gone = new Promise((resolve) => ownServer.on('exit', resolve));
    ownServer.kill();
    await gone;
    for (let ply = 0; ply < 8; ply += 2) {
        // A quiet legal move for White, chosen by chess.js from the position the page shows.
        const chess = new Chess(await fen(page));
        const move = chess.moves({ verbose: true }).find((m) => !m.promotion && m.piece !== 'k');
        if (ply === 4) await drag(page, move.from, move.to);
        else await click(page, move.from, move.to);
        await waitMoves(page, ply + 2);
        const moves = await page.evaluate(() => window.falconte.state.moves.map((m) => m.san));
        assert.strictEqual(moves[ply], move.san);
        // Every square shows what the game's moves put there.
        const game = new Chess();
        for (const san of moves) game.move(san);
        const shown = await page.$$eval('[data-square]', (squares) =>
            Object.fromEntries(
                squares.map((s) => [
                    s.dataset.square,
                    s.querySelector('.piece')?.dataset.piece || null,
                ])
            )
        );
        for (const square of Object.keys(shown)) {
            const piece = game.get(square);
            assert.strictEqual(
                shown[square],
                piece ? piece.color + piece.type.toUpperCase() : null,
                square
            );
        }
    }
    // The engine's answer is the last move: its squares marked, and it is in the list.
    const last = await page.evaluate(() => window.falconte.state.moves.at(-1));
    const marked = await page.$$eval('.square.last', (squares) =>
        squares.map((s) => s.dataset.square).sort()
    );
    assert.deepStrictEqual(marked, [last.from, last.to].sort());
    assert.match(await text(page, 'moves'), new RegExp(last.san.replace(/[+#]/g, '\\$&')));
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('promotion: the choice is asked and played; a king in check is marked', async () => {
    const page = await openPage();
    await setFen(page, '7k/P6p/8/8/8/8/8/K7 w - - 0 1');
    await click(page, 'a7', 'a8');
    await page.waitForSelector('#promotion:not([hidden])');
    await page.click('#promotion [data-piece="n"]');
    await waitMoves(page, 2);
    const moves = await page.evaluate(() => window.falconte.state.moves.map((m) => m.san));
    assert.strictEqual(moves[0], 'a8=N');
    await page.keyboard.press('ArrowLeft');
    assert.strictEqual(await pieceOn(page, 'a8'), 'wN');
    // White to move and in check from the rook on a1.
    await setFen(page, '4k3/8/8/8/8/8/8/r3K3 w - - 0 1');
    const checked = await page.$$eval('.square.check', (squares) =>
        squares.map((s) => s.dataset.square)
    );
    assert.deepStrictEqual(checked, ['e1']);
    await page.close();
});

test('take-back, a new game and a changed position end the engine search within 100 ms', async () => {
    const page = await openPage();
    // Five seconds a move, so that the engine is surely thinking when interrupted.
    await page.select('#time-control', 'movetime');
    await page.$eval('#movetime-seconds', (element) => (element.value = '5'));
    await page.click('#new-game');
    // A position no book knows, so that the engine searches; the human plays a2a3 and the
    // engine thinks about its answer when the action comes.
    const unknown = '4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1';
    const interrupt = async (action) => {
        await setFen(page, unknown);
        await click(page, 'a2', 'a3');
        await page.waitForFunction(() => window.falconte.state.moves.length === 1);
        await page.waitForFunction(() => !window.falconte.engine.idle());
        await new Promise((resolve) => setTimeout(resolve, 400));
        assert.strictEqual(await moveCount(page), 1, 'the engine answered too early');
        await action();
        await waitIdle(page, 1000);
    };
    // Take-back: the human's move goes, the engine has not answered.
    await interrupt(() => page.click('#take-back'));
    assert.strictEqual(await moveCount(page), 0);
    assert.strictEqual(await pieceOn(page, 'a2'), 'wP');
    assert.strictEqual(await pieceOn(page, 'a3'), null);
    await interrupt(() => page.click('#new-game'));
    assert.strictEqual(await moveCount(page), 0);
    assert.strictEqual(await pieceOn(page, 'g8'), 'bN');
    await interrupt(() =>
        setFen(page, 'r1bqkbnr/pppppppp/2n5/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 1 2')
    );
    assert.strictEqual(await pieceOn(page, 'c6'), 'bN');
    const latencies = await page.evaluate(() => window.falconte.engine.stopLatencies);
    assert.strictEqual(latencies.length, 3);
    for (const ms of latencies) assert.ok(ms < 100, `stop took ${ms} ms`);
    console.log(
        `# measured stop latency in Chromium (take-back, new game, FEN): ${latencies.map((ms) => ms.toFixed(1)).join(', ')} ms`
    );
    // After a take-back with the engine's answer on the board, the human is to move again.
    await page.select('#time-control', 'movetime');
    await page.$eval('#movetime-seconds', (element) => (element.value = '0.2'));
    await page.click('#new-game');
    await click(page, 'e2', 'e4');
    await waitMoves(page, 2);
    await page.click('#take-back');
    assert.strictEqual(await moveCount(page), 0);
    assert.strictEqual(await pieceOn(page, 'e2'), 'wP');
    await page.close();
});

test('analysis: lines as the engine thinks, following the position, and none after stop', async () => {
    const page = await openPage();
    await page.click('#analyse');
    await page.select('#multipv', '3');
    await page.waitForFunction(() => document.querySelectorAll('#lines li').length === 3, {
        timeout: 20000,
    });
    const lines = await page.$$eval('#lines li', (items) => items.map((i) => i.textContent));
    for (const line of lines) assert.match(line, /^[+-]?\d+\.\d\d \(prof\. \d+\) 1\. [A-Za-z]/);
    // A move made during the analysis: the lines follow it (Black to move, shown as "1…").
    await click(page, 'e2', 'e4');
    await page.waitForFunction(
        () =>
            /^\S+ \(prof\. \d+\) 1… /.test(document.querySelector('#lines li')?.textContent || ''),
        { timeout: 20000 }
    );
    // Browsing back follows too.
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(
        () =>
            /^\S+ \(prof\. \d+\) 1\. /.test(document.querySelector('#lines li')?.textContent || ''),
        { timeout: 20000 }
    );
    assert.strictEqual(
        await page.evaluate(() =>
            window.falconte.engine.sent.filter((c) => c.startsWith('position')).at(-1)
        ),
        'position startpos'
    );
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.click('#analyse');
    await waitIdle(page, 1000);
    const stopped = await text(page, 'lines');
    const seen = await page.evaluate(() => window.falconte.engine.sent.length);
    await new Promise((resolve) => setTimeout(resolve, 700));
    assert.strictEqual(await text(page, 'lines'), stopped);
    assert.ok(await page.evaluate(() => window.falconte.engine.idle()));
    assert.strictEqual(await page.evaluate(() => window.falconte.engine.sent.length), seen);
    const latencies = await page.evaluate(() => window.falconte.engine.stopLatencies);
    assert.ok(latencies.length > 0 && latencies.every((ms) => ms < 100), String(latencies));
    console.log(
        `# measured stop latency in Chromium (analysis): ${latencies.map((ms) => ms.toFixed(1)).join(', ')} ms`
    );
    // Browsing onto a mate during an analysis: the search of the move before ends, no line.
    await page.$eval('details', (element) => (element.open = true));
    await page.$eval('#pgn', (element) => (element.value = '1. f3 e5 2. g4 Qh4#'));
    await page.click('#load-pgn');
    await page.keyboard.press('ArrowLeft');
    await page.click('#analyse');
    await page.waitForFunction(() => document.querySelectorAll('#lines li').length > 0, {
        timeout: 20000,
    });
    await page.keyboard.press('ArrowRight');
    await waitIdle(page, 1000);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.strictEqual(await text(page, 'lines'), '');
    await page.close();
});

// Each way a game ends, said in words with its score: a move by the human from a set-up
// position, a PGN whose moves repeat, the resign button, or a clock left to run out.
const endings = [
    {
        name: 'mate',
        fen: '6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1',
        move: 'd1d8',
        text: /^Scacco matto: vince il Bianco\. \(1-0\)$/,
    },
    {
        name: 'stalemate',
        // The queen on b5, not c6, whence it would give check with White to move.
        fen: 'k7/8/8/1Q6/8/8/8/7K w - - 0 1',
        move: 'b5b6',
        text: /^Stallo: patta\. \(1\/2-1\/2\)$/,
    },
    {
        name: 'insufficient material',
        fen: 'k7/8/8/8/8/8/1r6/K7 w - - 0 1',
        move: 'a1b2',
        text: /^Materiale insufficiente: patta\./,
    },
    {
        name: 'fifty moves',
        fen: 'k7/8/8/8/8/8/8/KR6 w - - 99 80',
        move: 'b1b2',
        text: /^Regola delle cinquanta mosse: patta\./,
    },
    {
        name: 'threefold repetition',
        pgn: '1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8',
        text: /^Triplice ripetizione: patta\./,
    },
    { name: 'resignation', resign: true, text: /^il Bianco abbandona: vince Falconte\. \(0-1\)$/ },
    // The clocks start with White's first move; Falconte answers, then White's time runs out.
    {
        name: 'time',
        minutes: '0.05',
        move: 'e2e4',
        text: /^Tempo scaduto: il Bianco perde\. \(0-1\)$/,
    },
];

test('the end of a game said plainly: mate, stalemate, material, fifty moves, repetition, resignation, time', async () => {
    const page = await openPage();
    for (const ending of endings) {
        if (ending.minutes) {
            await page.select('#time-control', 'custom');
            await page.$eval(
                '#custom-minutes',
                (element, v) => (element.value = v),
                ending.minutes
            );
        }
        await page.click('#new-game');
        if (ending.fen) await setFen(page, ending.fen);
        if (ending.move) await click(page, ending.move.slice(0, 2), ending.move.slice(2, 4));
        if (ending.pgn) {
            await page.$eval('details', (element) => (element.open = true));
            await page.$eval('#pgn', (element, v) => (element.value = v), ending.pgn);
            await page.click('#load-pgn');
        }
        if (ending.resign) await page.click('#resign');
        await page.waitForFunction(() => window.falconte.state.result, { timeout: 10000 });
        assert.match(await text(page, 'result'), ending.text, ending.name);
        // The game is over: the engine is not asked to move, and the board takes no move.
        await waitIdle(page);
        const count = await moveCount(page);
        await click(page, 'a2', 'a3');
        assert.strictEqual(await moveCount(page), count, ending.name);
    }
    await page.close();
});

test('bad input: an illegal FEN, a PGN with an illegal move, a click on an empty square', async () => {
    const page = await openPage();
    await click(page, 'e2', 'e4');
    await waitMoves(page, 2);
    const before = await fen(page);
    // An empty square: said, nothing changes.
    await page.click('[data-square="d4"]');
    assert.match(await text(page, 'message'), /d4 è vuota/);
    assert.strictEqual(await moveCount(page), 2);
    assert.strictEqual(await page.$$eval('.square.selected', (s) => s.length), 0);
    // An illegal FEN: said, the game stays.
    for (const bad of [
        '8/8/8 w - - 0 1',
        'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1',
        'k7/8/8/8/8/8/8/8 w - - 0 1',
    ]) {
        await setFen(page, bad);
        assert.match(await text(page, 'message'), /FEN non valida/, bad);
        assert.strictEqual(await moveCount(page), 2);
        await page.$eval('#fen', (element, v) => (element.value = v), before);
    }
    // A PGN with an illegal fourth move by White: refused whole, the game stays.
    const loaded = '[Event "Prova"]\n\n1. e4 e5 2. Nf3 {un commento} Nc6 (2... d6) 3. Bb5 a6';
    await page.$eval('#pgn', (element, v) => (element.value = v), `${loaded} 4. Bxe8 Nf6 *`);
    await page.click('#load-pgn');
    assert.match(await text(page, 'message'), /PGN rifiutato: "Bxe8" non è una mossa legale/);
    assert.strictEqual(await moveCount(page), 2);
    // Without it, the game is read: comments and variations skipped.
    await page.$eval('#pgn', (element, v) => (element.value = v), loaded);
    await page.click('#load-pgn');
    assert.deepStrictEqual(
        await page.evaluate(() => window.falconte.state.moves.map((m) => m.san)),
        ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'a6']
    );
    // The loaded game can be browsed by the keyboard and analysed from any move.
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.strictEqual(await page.evaluate(() => window.falconte.state.viewPly), 4);
    assert.strictEqual(await pieceOn(page, 'b5'), null);
    await page.click('#analyse');
    await page.waitForFunction(() => document.querySelectorAll('#lines li').length > 0, {
        timeout: 20000,
    });
    assert.strictEqual(
        await page.evaluate(() =>
            window.falconte.engine.sent.filter((c) => c.startsWith('position')).at(-1)
        ),
        'position startpos moves e2e4 e7e5 g1f3 b8c6'
    );
    await page.click('#analyse');
    await waitIdle(page);
    // Falconte takes over from the move shown: the moves after it give way, its clock starts.
    await page.click('#engine-move');
    await waitMoves(page, 5);
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.strictEqual(await page.evaluate(() => window.falconte.state.result), null);
    assert.strictEqual(await page.evaluate(() => window.falconte.state.moves[4].color), 'w');
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('a game at a fast control played to its end: the result shown, the PGN read back by chess.js', async () => {
    const page = await openPage();
    await page.select('#time-control', 'custom');
    await page.$eval('#custom-minutes', (element) => (element.value = '0.2'));
    await page.$eval('#custom-increment', (element) => (element.value = '0'));
    await page.click('#new-game');
    // The human side moves at random (a fixed sequence of choices), at once.
    let seed = 7;
    const random = () => (seed = (seed * 16807) % 2147483647) / 2147483647;
    for (;;) {
        // Read at one moment: the engine's mating move may come between two reads.
        const state = await page.evaluate(() => ({
            result: window.falconte.state.result,
            count: window.falconte.state.moves.length,
            fen: document.getElementById('fen').value,
        }));
        if (state.result) break;
        const chess = new Chess(state.fen);
        if (chess.turn() === 'w') {
            const moves = chess.moves({ verbose: true });
            const move = moves[Math.floor(random() * moves.length)];
            await click(page, move.from, move.to);
            if (move.promotion) {
                await page.waitForSelector('#promotion:not([hidden])');
                await page.click('#promotion [data-piece="q"]');
            }
        }
        await page.waitForFunction(
            (n) => window.falconte.state.result || window.falconte.state.moves.length > n,
            { timeout: 30000 },
            state.count
        );
    }
    const result = await page.evaluate(() => window.falconte.state.result);
    assert.match(
        await text(page, 'result'),
        /Scacco matto|Stallo|ripetizione|cinquanta|insufficiente|Tempo scaduto/
    );
    assert.ok((await text(page, 'result')).includes(result.score));
    await page.$eval('details', (element) => (element.open = true));
    await page.click('#download-pgn');
    const pgn = await page.$eval('#pgn', (element) => element.value);
    const chess = new Chess();
    chess.loadPgn(pgn);
    assert.deepStrictEqual(
        chess.history(),
        await page.evaluate(() => window.falconte.state.moves.map((m) => m.san))
    );
    const headers = chess.getHeaders();
    assert.strictEqual(headers.Result, result.score);
    assert.strictEqual(headers.TimeControl, '12+0');
    assert.strictEqual(headers.White, 'Giocatore');
    assert.strictEqual(headers.Black, 'Falconte');
    assert.ok(pgn.trim().endsWith(result.score));
    console.log(
        `# measured fast game: ${result.text} ${result.score} after ${chess.history().length} half-moves`
    );
    await page.screenshot({ path: path.join(shots, 'game-end.png') });
    await page.close();
});

test('a level: the engine is told its rating for the game, answers at once, and back to full strength', async () => {
    const page = await openPage();
    await page.select('#strength', '800');
    await page.click('#new-game');
    const sent = () => page.evaluate(() => window.falconte.engine.sent.slice());
    let commands = await sent();
    const levelAt = commands.lastIndexOf('setoption name UCI_Elo value 800');
    assert.ok(levelAt > commands.lastIndexOf('ucinewgame'), commands.join(' | '));
    assert.ok(commands.includes('setoption name UCI_LimitStrength value true'));
    // Out of the book at once: a level searches only a few hundred nodes
    await click(page, 'a2', 'a3');
    await waitMoves(page, 2);
    await click(page, 'h2', 'h3');
    const asked = Date.now();
    await waitMoves(page, 4);
    const answerMs = Date.now() - asked;
    const chess = new Chess();
    for (const move of await page.evaluate(() => window.falconte.state.moves.map((m) => m.san)))
        assert.ok(chess.move(move), move);
    console.log(`# measured level 800 answer: ${answerMs} ms`);
    await page.select('#strength', 'full');
    await page.click('#new-game');
    commands = await sent();
    assert.ok(
        commands.lastIndexOf('setoption name UCI_LimitStrength value false') >
            commands.lastIndexOf('ucinewgame'),
        commands.join(' | ')
    );
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('the first engine move and the screenshots, on a desktop and on a phone', async () => {
    const opened = Date.now();
    const page = await openPage();
    const ready = Date.now() - opened;
    await page.select('#colour', 'b');
    await page.click('#new-game');
    await waitMoves(page, 1);
    const firstMove = Date.now() - opened;
    console.log(
        `# measured from opening the page: engine ready ${ready} ms, first engine move ${firstMove} ms`
    );
    // The board seen from Black's side: a8 top right... h1 top left.
    const corner = await page.$eval('#board .square', (square) => square.dataset.square);
    assert.strictEqual(corner, 'h1');
    await click(page, 'e7', 'e5');
    await waitMoves(page, 3);
    // The picture for the README: the game, then its analysis with three lines.
    await page.click('#analyse');
    await page.select('#multipv', '3');
    await page.waitForFunction(
        () =>
            [...document.querySelectorAll('#lines li')].filter((l) =>
                /prof\. ([6-9]|\d\d)/.test(l.textContent)
            ).length === 3,
        { timeout: 20000 }
    );
    await page.screenshot({ path: path.join(shots, 'desktop.png') });
    await page.click('#analyse');
    await waitIdle(page);
    await page.close();
    const phone = await openPage({ width: 390, height: 844 });
    const box = await (await phone.$('#board')).boundingBox();
    assert.ok(
        box.x >= 0 && box.x + box.width <= 390,
        `board from ${box.x} to ${box.x + box.width}`
    );
    // Every square square, empty or not, and all of one size.
    const sizes = await phone.$$eval('[data-square]', (squares) =>
        squares.map((s) => [s.getBoundingClientRect().width, s.getBoundingClientRect().height])
    );
    for (const [w, h] of sizes)
        assert.ok(Math.abs(w - sizes[0][0]) < 1 && Math.abs(h - w) < 1, `a square ${w} x ${h}`);
    const overflow = await phone.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(overflow <= 390, `page ${overflow} px wide`);
    await phone.screenshot({ path: path.join(shots, 'phone.png'), fullPage: true });
    await phone.close();
});

// Colours as WCAG measures them: the relative luminance of an sRGB colour, and the contrast of
// two (1 for the same colour, 21 for black on white).
function luminance([r, g, b]) {
    const linear = (c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4);
    return 0.2126 * linear(r / 255) + 0.7152 * linear(g / 255) + 0.0722 * linear(b / 255);
}
function contrast(a, b) {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
}

// Each element's text colour and the background it is seen on: its own, or the nearest
// ancestor's that is not transparent. Colours as [r, g, b].
const colourParts = {
    page: 'body',
    header: 'header',
    status: '#status',
    clock: '#clock-top',
    moves: '#moves li span',
    'move numbers': '#moves li .number',
    lines: '#lines li',
    button: '#analyse',
    select: '#colour',
};
function colours(page) {
    return page.evaluate((parts) => {
        const rgb = (text) => {
            const [r, g, b, a = 1] = text.match(/[\d.]+/g).map(Number);
            return { rgb: [r, g, b], opaque: a > 0 };
        };
        const seen = {};
        for (const [name, selector] of Object.entries(parts)) {
            const element = document.querySelector(selector);
            let behind = element;
            while (behind && !rgb(getComputedStyle(behind).backgroundColor).opaque)
                behind = behind.parentElement;
            seen[name] = {
                text: rgb(getComputedStyle(element).color).rgb,
                background: behind
                    ? rgb(getComputedStyle(behind).backgroundColor).rgb
                    : [255, 255, 255],
            };
        }
        const style = (selector, property) =>
            rgb(getComputedStyle(document.querySelector(selector))[property]).rgb;
        seen.squares = {
            light: style('.square.light', 'backgroundColor'),
            dark: style('.square.dark', 'backgroundColor'),
            white: style('.piece.white', 'color'),
            black: style('.piece.black', 'color'),
            coordinates: rgb(
                getComputedStyle(document.querySelector('.square[data-rank]'), '::before').color
            ).rgb,
        };
        return seen;
    }, colourParts);
}

test('a dark scheme when the system asks for one: dark page, light text, readable everywhere, the board too', async () => {
    const page = await openPage();
    // A move and a line on show, so the move list and the engine's lines have text to measure.
    await click(page, 'e2', 'e4');
    await waitMoves(page, 2);
    await page.click('#analyse');
    await page.waitForFunction(() => document.querySelectorAll('#lines li').length > 0, {
        timeout: 20000,
    });
    await page.click('#analyse');
    await waitIdle(page);
    const schemes = {};
    for (const scheme of ['light', 'dark']) {
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
        schemes[scheme] = await colours(page);
    }
    const { light, dark } = schemes;
    assert.ok(luminance(light.page.background) > 0.7, `light page ${light.page.background}`);
    assert.ok(luminance(dark.page.background) < 0.05, `dark page ${dark.page.background}`);
    assert.ok(luminance(dark.page.text) > 0.6, `dark page's text ${dark.page.text}`);
    for (const [scheme, seen] of Object.entries(schemes))
        for (const name of Object.keys(colourParts)) {
            const { text, background } = seen[name];
            assert.ok(
                contrast(text, background) >= 4.5,
                `${scheme}: ${name} ${text} on ${background}, contrast ${contrast(text, background).toFixed(2)}`
            );
        }
    // Every part of the page but the board changes with the scheme.
    for (const name of Object.keys(colourParts))
        assert.notDeepStrictEqual(dark[name], light[name], `${name} the same in both schemes`);
    // The board: its squares told apart, and each colour of piece and the coordinates clear on
    // either square (the pieces' outlines aside).
    for (const [scheme, { squares }] of Object.entries(schemes)) {
        const pairs = [
            ['light square', squares.light, 'dark square', squares.dark, 2],
            ['white piece', squares.white, 'dark square', squares.dark, 3],
            ['black piece', squares.black, 'light square', squares.light, 3],
            ['black piece', squares.black, 'dark square', squares.dark, 3],
            ['coordinates', squares.coordinates, 'light square', squares.light, 3],
            ['coordinates', squares.coordinates, 'dark square', squares.dark, 3],
        ];
        for (const [a, colourA, b, colourB, least] of pairs)
            assert.ok(
                contrast(colourA, colourB) >= least,
                `${scheme}: ${a} ${colourA} on ${b} ${colourB}`
            );
    }
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

// What must be in a phone's first screen with no scrolling, as the page opens at the top.
const phoneFirstScreen = {
    board: '#board',
    'top clock': '#clock-top',
    'bottom clock': '#clock-bottom',
    "the engine's line": '#lines li',
    'the move list': '#moves',
    'the last move': '#moves li:last-child span:last-child',
};

test("on a phone: the board the screen's width; clocks, engine line and moves in the first screen; fingers' tap targets", async () => {
    const [width, height] = [390, 844];
    const page = await openPage({ width, height });
    for (const [from, to, count] of [
        ['e2', 'e4', 2],
        ['g1', 'f3', 4],
        ['f1', 'c4', 6],
    ]) {
        await click(page, from, to);
        await waitMoves(page, count);
    }
    await page.click('#analyse');
    await page.waitForFunction(() => document.querySelectorAll('#lines li').length > 0, {
        timeout: 20000,
    });
    // The line leads with its evaluation: pawns for White or a mate.
    assert.match(await text(page, 'lines'), /^([+-]?\d+\.\d\d|#-?\d+) \(prof\. \d+\) /);
    await page.evaluate(() => window.scrollTo(0, 0));
    for (const [name, selector] of Object.entries(phoneFirstScreen)) {
        const box = await (await page.$(selector)).boundingBox();
        assert.ok(
            box &&
                box.width > 0 &&
                box.height > 0 &&
                box.x >= 0 &&
                box.y >= 0 &&
                box.x + box.width <= width &&
                box.y + box.height <= height,
            `${name}: ${JSON.stringify(box)}`
        );
    }
    // The list scrolls to the move on show: it is inside the list's box, not cut off below.
    const list = await (await page.$('#moves')).boundingBox();
    const last = await (await page.$(phoneFirstScreen['the last move'])).boundingBox();
    assert.ok(
        last.y >= list.y && last.y + last.height <= list.y + list.height,
        `the last move ${JSON.stringify(last)} in the list ${JSON.stringify(list)}`
    );
    const board = await (await page.$('#board')).boundingBox();
    assert.ok(board.width >= width - 16, `the board ${board.width} px wide`);
    await page.click('#analyse');
    await waitIdle(page);
    // Every button, list, field and move a finger taps, the ones in the closed section too.
    await page.$eval('details', (element) => (element.open = true));
    const small = await page.$$eval(
        'button, select, input, summary, #moves li span[data-ply]',
        (elements) =>
            elements
                .map((element) => [element, element.getBoundingClientRect()])
                .filter(([, box]) => box.width > 0)
                .filter(([, box]) => box.height < 44)
                .map(([element, box]) => `${element.id || element.textContent} ${box.height} px`)
    );
    assert.deepStrictEqual(small, []);
    assert.ok(
        (await page.$$eval('#moves li span[data-ply]', (spans) => spans.length)) === 6,
        'the six moves listed'
    );
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(overflow <= width, `page ${overflow} px wide`);
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

// A plain static server, as any host is: the files with their types and nothing else, no
// isolation headers, as `python3 -m http.server` serves them. Files in `without` are missing.
async function plainServer(folder, { port = 0, without = [] } = {}) {
    const types = {
        '.html': 'text/html',
        '.js': 'text/javascript',
        '.css': 'text/css',
        '.wasm': 'application/wasm',
        '.data': 'application/octet-stream',
        '.png': 'image/png',
        '.webmanifest': 'application/manifest+json',
    };
    const server = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
        if (without.includes(name)) return response.writeHead(404).end();
        fs.readFile(path.join(folder, name), (error, data) => {
            if (error) response.writeHead(404).end();
            else
                response
                    .writeHead(200, { 'Content-Type': types[path.extname(name)] || 'text/plain' })
                    .end(data);
        });
    });
    await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
    server.url = `http://127.0.0.1:${server.address().port}/`;
    server.stop = () =>
        new Promise((resolve) => {
            server.closeAllConnections();
            server.close(resolve);
        });
    return server;
}

test('on a host without the service worker: the page says why there is no engine, the board works', async () => {
    const plain = await plainServer(web, { without: ['sw.js'] });
    try {
        const page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(plain.url, { waitUntil: 'load' });
        await page.waitForFunction(
            () => document.getElementById('status').textContent === 'Motore non disponibile'
        );
        assert.match(await text(page, 'message'), /COOP\/COEP.*service worker/);
        await click(page, 'e2', 'e4');
        await click(page, 'e7', 'e5');
        assert.deepStrictEqual(
            await page.evaluate(() => window.falconte.state.moves.map((m) => m.san)),
            ['e4', 'e5']
        );
        assert.strictEqual(await text(page, 'status'), 'Motore non disponibile');
        assert.deepStrictEqual(errors, []);
        await page.close();
    } finally {
        await plain.stop();
    }
});

// The files of make web-dist's archive, as tar lists them.
function archived(archive) {
    return execFileSync('tar', ['-tzf', archive], { encoding: 'utf8' }).split('\n').filter(Boolean);
}

test("make web-dist's archive, unpacked on a plain static host: one reload, the engine plays and analyses, then offline; installable", async () => {
    execFileSync('sh', [path.join(root, 'web/dist.sh'), web], { stdio: 'ignore' });
    const archive = path.join(web, 'falconte-web.tar.gz');
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'falconte-host-'));
    execFileSync('tar', ['-xzf', archive, '-C', folder]);
    // An address of its own (a free port): no service worker or cache left by another test. The
    // browser's own context, not an incognito one, where pages are never installable.
    let plain = await plainServer(folder);
    const url = plain.url;
    const page = await browser.newPage();
    try {
        page.errors = [];
        page.on('pageerror', (error) => page.errors.push(error.message));
        const requested = new Set();
        page.on('request', (request) => {
            const asked = new URL(request.url());
            if (asked.href.startsWith(url)) requested.add(asked.pathname.slice(1));
        });
        let loads = 0;
        page.on('load', () => loads++);
        // Every status the page shows, across its reloads, in the tab's session storage.
        await page.evaluateOnNewDocument(() => {
            const seen = () => JSON.parse(sessionStorage.getItem('statuses') || '[]');
            document.addEventListener('DOMContentLoaded', () => {
                const status = document.getElementById('status');
                const note = () =>
                    sessionStorage.setItem(
                        'statuses',
                        JSON.stringify([...seen(), status.textContent])
                    );
                note();
                new MutationObserver(note).observe(status, { childList: true, subtree: true });
            });
        });
        let started = Date.now();
        await page.goto(url, { waitUntil: 'load' });
        await waitReady(page);
        const first = Date.now() - started;
        assert.strictEqual(loads, 2, 'one reload on the first visit');
        assert.ok(await page.evaluate(() => window.crossOriginIsolated));
        assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
        const statuses = await page.evaluate(() => JSON.parse(sessionStorage.getItem('statuses')));
        assert.ok(!statuses.includes('Motore non disponibile'), statuses.join(', '));
        assert.strictEqual(await text(page, 'message'), '');

        // The engine answers a move, analyses and stops.
        await click(page, 'e2', 'e4');
        await waitMoves(page, 2);
        await page.click('#analyse');
        await page.waitForFunction(() => document.querySelectorAll('#lines li').length > 0, {
            timeout: 20000,
        });
        await page.click('#analyse');
        await waitIdle(page, 1000);
        assert.match(await text(page, 'lines'), /\(prof\. \d+\)/);

        // The manifest parses and names icons that exist, of the sizes it says; Chromium finds
        // nothing that keeps the page from being installed.
        const manifest = await page.evaluate(() =>
            fetch('manifest.webmanifest').then((r) => r.json())
        );
        assert.strictEqual(manifest.short_name, 'Falconte');
        assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
        assert.deepStrictEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
        for (const icon of manifest.icons) {
            const png = Buffer.from(
                await page.evaluate(
                    (src) =>
                        fetch(src)
                            .then((r) => r.arrayBuffer())
                            .then((b) => [...new Uint8Array(b)]),
                    icon.src
                )
            );
            assert.strictEqual(png.toString('latin1', 1, 4), 'PNG', icon.src);
            assert.strictEqual(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes);
        }
        const cdp = await page.createCDPSession();
        const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
        assert.deepStrictEqual(manifestErrors, []);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepStrictEqual(installabilityErrors, []);

        // The second visit, by the reload button: no reload of its own, the engine from the
        // cache, isolated.
        loads = 0;
        started = Date.now();
        await page.reload({ waitUntil: 'load' });
        await waitReady(page);
        assert.ok(await page.evaluate(() => window.crossOriginIsolated));
        const second = Date.now() - started;
        assert.strictEqual(loads, 1);

        // Offline: the host gone, the page reloaded still plays.
        await plain.stop();
        plain = null;
        await page.click('#new-game');
        await page.reload({ waitUntil: 'load' });
        await waitReady(page);
        assert.ok(await page.evaluate(() => window.crossOriginIsolated));
        await page.goto(url, { waitUntil: 'load' });
        await waitReady(page);
        assert.ok(await page.evaluate(() => window.crossOriginIsolated));
        await click(page, 'd2', 'd4');
        await waitMoves(page, 2);
        assert.deepStrictEqual(page.errors, []);
        console.log(
            `# measured engine ready on a plain host: first visit ${first} ms (its reload ` +
                `included), second visit ${second} ms`
        );

        // The archive holds the worker and every file the page asked for, and nothing else.
        const files = archived(archive);
        const needed = [...requested].map((name) => name || 'index.html');
        for (const name of needed) assert.ok(files.includes(name), name);
        assert.deepStrictEqual(
            files.filter((name) => name !== 'sw.js' && !needed.includes(name)),
            []
        );
    } finally {
        await page.close();
        if (plain) await plain.stop();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

test('a new build uploaded over the old: the next visit fetches it, the one after shows it, the old cache gone', async () => {
    execFileSync('sh', [path.join(root, 'web/dist.sh'), web], { stdio: 'ignore' });
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'falconte-host-'));
    execFileSync('tar', ['-xzf', path.join(web, 'falconte-web.tar.gz'), '-C', folder]);
    const plain = await plainServer(folder);
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const cacheNames = () => page.evaluate(() => caches.keys());
    try {
        await page.goto(plain.url, { waitUntil: 'load' });
        await waitReady(page);
        const [old] = await cacheNames();
        assert.match(old, /^falconte-[0-9a-f]{16}$/);
        // The new build: another page title, and the worker stamped with another digest.
        const edit = (name, from, to) => {
            const file = path.join(folder, name);
            const before = fs.readFileSync(file, 'utf8');
            assert.ok(before.includes(from), name);
            fs.writeFileSync(file, before.replace(from, to));
        };
        edit('index.html', '<title>Falconte: gioca e analizza', '<title>Falconte nuovo');
        edit('sw.js', old.slice('falconte-'.length), 'f'.repeat(16));
        await page.goto(plain.url, { waitUntil: 'load' });
        await waitReady(page);
        await page.waitForFunction(
            async () => (await caches.keys()).join() === 'falconte-' + 'f'.repeat(16),
            { timeout: 20000 }
        );
        await page.goto(plain.url, { waitUntil: 'load' });
        await waitReady(page);
        assert.strictEqual(await page.title(), 'Falconte nuovo');
        assert.ok(await page.evaluate(() => window.crossOriginIsolated));
        assert.deepStrictEqual(errors, []);
    } finally {
        await page.close();
        await plain.stop();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

test('bench in Chromium: the signature of the native program', async () => {
    const expected = fs.readFileSync(path.join(root, 'tools/bench/signature'), 'utf8').trim();
    const page = await openPage();
    const last = await page.evaluate(
        () =>
            new Promise((resolve) => {
                const ring = new InputRing();
                const worker = new Worker('engineWorker.js');
                worker.onmessage = (event) => {
                    if (event.data.type === 'line' && / nodes \d+ nps$/.test(event.data.line))
                        resolve(event.data.line);
                };
                worker.postMessage({ type: 'start', ring: ring.buffer, arguments: ['bench'] });
            })
    );
    const match = /^(\d+) nodes (\d+) nps$/.exec(last);
    assert.ok(match, last);
    assert.strictEqual(match[1], expected);
    console.log(`# measured WebAssembly in Chromium: ${last}`);
    await page.close();
});

// What the page keeps of a game and its settings: a refusal must leave all of it as it was.
const gameRecord = (page) =>
    page.evaluate(() => ({
        pgn: window.falconte.pgnText(),
        viewPly: window.falconte.state.viewPly,
        startFen: window.falconte.state.startFen,
        engineColour: window.falconte.state.engineColour,
        timeControl: window.falconte.state.timeControl,
        clocks: window.falconte.state.clocks,
        settings: ['colour', 'time-control', 'strength', 'multipv'].map(
            (id) => document.getElementById(id).value
        ),
    }));

async function loadPgn(page, value) {
    await page.$eval('details', (element) => (element.open = true));
    await page.$eval('#pgn', (element, v) => (element.value = v), value);
    await page.click('#load-pgn');
}

// Each bad input, by the field it is given in, and the words that must name its fault.
const refusals = [
    { what: 'garbage PGN', pgn: 'Ciao, questa non è una partita', says: /non sembra un PGN/ },
    { what: 'an empty PGN', pgn: '  \n ', says: /il riquadro del PGN è vuoto/ },
    {
        what: 'a PGN cut in a comment',
        pgn: '[Event "Prova"]\n[White "Rossi"]\n\n1. e4 e5 2. Nf3 {un commen',
        says: /un commento aperto con \{ non è chiuso/,
    },
    {
        what: 'a PGN cut in a tag',
        pgn: '[Event "Prova"]\n[White "Ros',
        says: /un'intestazione illeggibile o troncata/,
    },
    {
        what: 'a PGN cut in a move',
        pgn: '1. e4 e5 2. Nf',
        says: /"Nf" non è una mossa legale \(mossa 2 del Bianco\)/,
    },
    {
        what: 'a PGN cut in a variation',
        pgn: '1. e4 e5 (1... c5 2. Nf3',
        says: /una variante aperta con \( non è chiusa/,
    },
    {
        what: 'a PGN whose FEN tag has the side not to move in check',
        pgn: '[FEN "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"]\n\n1. Kd2 *',
        says: /posizione iniziale \(FEN\) non va: il Nero è sotto scacco ma la mossa è al Bianco/,
    },
    {
        what: 'a FEN whose side not to move is in check',
        fen: '4k3/8/8/8/8/8/4R3/4K3 w - - 0 1',
        says: /il Nero è sotto scacco ma la mossa è al Bianco/,
    },
    {
        what: 'two white kings',
        fen: '4k3/8/8/8/8/8/8/K3K3 w - - 0 1',
        says: /più di un re bianco/,
    },
    { what: 'no black king', fen: '8/8/8/8/8/8/8/4K3 w - - 0 1', says: /manca il re nero/ },
    { what: 'an empty FEN', fen: '   ', says: /la FEN è vuota/ },
    {
        what: 'a pawn on the last rank',
        fen: 'P3k3/8/8/8/8/8/8/4K3 w - - 0 1',
        says: /un pedone sulla prima o sull’ottava traversa/,
    },
];

test('bad input is refused in words, the game, its clocks and the settings left as they were', async () => {
    const page = await openPage();
    await page.select('#strength', '1400');
    await click(page, 'e2', 'e4');
    await waitMoves(page, 2);
    await page.keyboard.press('ArrowLeft');
    for (const refusal of refusals) {
        const before = await gameRecord(page);
        if (refusal.pgn !== undefined) await loadPgn(page, refusal.pgn);
        else await setFen(page, refusal.fen);
        const message = await text(page, 'message');
        assert.match(message, refusal.says, refusal.what);
        assert.match(message, /resta com'era/, refusal.what);
        // The chess library's own words never reach the player.
        assert.doesNotMatch(message, /Invalid|move:|must|FEN:/, refusal.what);
        assert.deepStrictEqual(await gameRecord(page), before, refusal.what);
    }
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('a PGN of several games: a list to choose from, nothing run together, the chosen one loaded', async () => {
    const page = await openPage();
    await click(page, 'd2', 'd4');
    await waitMoves(page, 2);
    const before = await gameRecord(page);
    const games = [
        {
            white: 'Rossi',
            black: 'Bianchi',
            result: '1-0',
            moves: '1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7#',
        },
        { white: 'Verdi', black: 'Neri', result: '1/2-1/2', moves: '1. c4 c5 2. Nc3 Nc6' },
        { white: 'Gialli', black: 'Blu', result: '*', moves: '1. Nf3 d5' },
    ];
    const pgn = games
        .map(
            (g) =>
                `[White "${g.white}"]\n[Black "${g.black}"]\n[Result "${g.result}"]\n\n${g.moves} ${g.result}`
        )
        .join('\n\n');
    await loadPgn(page, pgn);
    assert.match(await text(page, 'message'), /contiene 3 partite/);
    assert.deepStrictEqual(await gameRecord(page), before);
    const options = await page.$$eval('#pgn-games option', (items) =>
        items.map((o) => [o.value, o.textContent])
    );
    assert.deepStrictEqual(
        options.slice(1),
        games.map((g, i) => [String(i), `${i + 1}. ${g.white} - ${g.black}, ${g.result}`])
    );
    await page.select('#pgn-games', '1');
    const expected = new Chess();
    expected.loadPgn(games[1].moves);
    assert.deepStrictEqual(
        await page.evaluate(() => window.falconte.state.moves.map((m) => m.san)),
        expected.history()
    );
    await page.select('#pgn-games', '0');
    assert.match(await text(page, 'result'), /Scacco matto: vince il Bianco/);
    assert.strictEqual(await moveCount(page), 7);
    await page.close();
});

test('a game of 10,000 half-moves loads and is browsed without replaying it at each step', async () => {
    const page = await openPage();
    const shuffle = ['Nf3', 'Nf6', 'Ng1', 'Ng8'];
    const sans = Array.from({ length: 10000 }, (_, i) => shuffle[i % 4]);
    const pgn = sans.map((san, i) => (i % 2 ? san : `${i / 2 + 1}. ${san}`)).join(' ');
    await page.$eval('details', (element) => (element.open = true));
    await page.$eval('#pgn', (element, v) => (element.value = v), pgn);
    // Until the page has been drawn again with the game loaded; the best of three, as the
    // machine's other work can take a core away at any time.
    const loads = [];
    for (let run = 0; run < 3; ++run) {
        loads.push(
            await page.evaluate(async () => {
                const start = performance.now();
                document.getElementById('load-pgn').click();
                await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
                return performance.now() - start;
            })
        );
        assert.strictEqual(await moveCount(page), 10000);
    }
    const loadMs = Math.min(...loads);
    // How fast is measured and printed below, not asserted on a shared machine; the bounds only
    // catch a page that replays the game move by move again (seconds per step at this length).
    assert.ok(loadMs < 10000, `loaded in ${loads.join(', ')} ms`);
    // Steps by key, then a click on a move far back: each in milliseconds.
    const stepMs = await page.evaluate(() => {
        const times = [];
        for (let i = 0; i < 20; ++i) {
            const start = performance.now();
            document.dispatchEvent(
                new KeyboardEvent('keydown', { key: 'ArrowLeft', bubbles: true })
            );
            times.push(performance.now() - start);
        }
        const start = performance.now();
        document.querySelector('#moves [data-ply="5001"]').click();
        times.push(performance.now() - start);
        return times;
    });
    assert.strictEqual(await page.evaluate(() => window.falconte.state.viewPly), 5001);
    const slowest = Math.max(...stepMs);
    assert.ok(slowest < 1000, `a step took ${slowest} ms`);
    // The board shows the position after those moves, as chess.js plays them.
    const chess = new Chess();
    for (const san of sans.slice(0, 5001)) chess.move(san);
    assert.strictEqual(await fen(page), chess.fen());
    assert.strictEqual(await pieceOn(page, 'f3'), 'wN');
    console.log(
        `# measured 10,000 half-moves: loaded in ${loads.map((ms) => ms.toFixed(0)).join(', ')} ms, steps ${Math.min(...stepMs).toFixed(1)} to ${slowest.toFixed(1)} ms`
    );
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('choices made before the first move apply at once; after it, to the next game', async () => {
    const page = await openPage();
    const sent = () => page.evaluate(() => window.falconte.engine.sent.slice());
    await page.select('#strength', '1000');
    let commands = await sent();
    const level = commands.lastIndexOf('setoption name UCI_Elo value 1000');
    assert.ok(level > commands.lastIndexOf('ucinewgame'), commands.join(' | '));
    assert.ok(commands.lastIndexOf('setoption name UCI_LimitStrength value true') > 0);
    await page.select('#time-control', 'clock:1:0');
    assert.deepStrictEqual(await page.evaluate(() => window.falconte.state.clocks), {
        w: 60000,
        b: 60000,
    });
    assert.match(await text(page, 'clock-bottom'), /^1:00 · Tu$/);
    // Black chosen: Falconte plays White and moves at once, at the level chosen.
    await page.select('#colour', 'b');
    await waitMoves(page, 1);
    commands = await sent();
    const go = commands.findIndex((c, i) => i > level && c.startsWith('go '));
    assert.ok(go > level, commands.join(' | '));
    assert.match(commands[go], /^go wtime 60000 btime 60000 /);
    // The game has begun: a new level waits for the next game, and the engine is told nothing.
    const count = commands.length;
    await page.select('#strength', '1800');
    assert.match(await text(page, 'message'), /prossima partita/);
    assert.ok(!(await sent()).slice(count).some((c) => c.includes('UCI_Elo')));
    await page.click('#new-game');
    commands = await sent();
    assert.ok(
        commands.lastIndexOf('setoption name UCI_Elo value 1800') >
            commands.lastIndexOf('ucinewgame')
    );
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test("the clocks wait for White's first move, then run", async () => {
    const page = await openPage();
    await new Promise((resolve) => setTimeout(resolve, 1500));
    assert.strictEqual(await text(page, 'clock-bottom'), '5:00 · Tu');
    assert.strictEqual(await text(page, 'clock-top'), '5:00 · Falconte');
    assert.strictEqual(await page.$$eval('.clock.running', (c) => c.length), 0);
    await click(page, 'e2', 'e4');
    await waitMoves(page, 2);
    await new Promise((resolve) => setTimeout(resolve, 1200));
    const left = await page.evaluate(() => window.falconte.state.clocks);
    // White's first move cost nothing; its clock runs from Falconte's answer.
    assert.strictEqual(left.w, 300000);
    assert.ok(await page.$eval('#clock-bottom', (c) => c.classList.contains('running')));
    assert.match(await text(page, 'clock-bottom'), /^4:5\d · Tu$/);
    await page.close();
});

test('a move made while the engine loads is kept and answered once it is ready', async () => {
    const page = await openPage({ ready: false });
    await page.waitForFunction(() => window.falconte && window.falconte.state);
    const readyBefore = await page.evaluate(() => window.falconte.engine.isReady);
    await click(page, 'e2', 'e4');
    assert.strictEqual(readyBefore, false, 'the engine was ready before the move');
    assert.strictEqual(await pieceOn(page, 'e4'), 'wP');
    assert.doesNotMatch(await text(page, 'message'), /vuota/);
    await waitReady(page);
    await waitMoves(page, 2);
    const moves = await page.evaluate(() => window.falconte.state.moves.map((m) => m.san));
    const chess = new Chess();
    for (const san of moves) chess.move(san);
    assert.strictEqual(moves[0], 'e4');
    await page.close();
});

test('after the analysis stops, browsing to another position clears its lines', async () => {
    const page = await openPage();
    await loadPgn(page, '1. e4 e5 2. Nf3 Nc6');
    await page.click('#analyse');
    await page.waitForFunction(() => document.querySelectorAll('#lines li').length > 0, {
        timeout: 20000,
    });
    await page.click('#analyse');
    await waitIdle(page);
    // Still beside their position: they stay.
    assert.notStrictEqual(await text(page, 'lines'), '');
    await page.keyboard.press('ArrowLeft');
    assert.strictEqual(await text(page, 'lines'), '');
    await page.keyboard.press('ArrowRight');
    assert.strictEqual(await text(page, 'lines'), '');
    assert.ok(await page.evaluate(() => window.falconte.engine.idle()));
    await page.close();
});

test('the arrow keys browse wherever the focus is, except in text fields', async () => {
    const page = await openPage();
    await loadPgn(page, '1. e4 e5 2. Nf3 Nc6 3. Bb5');
    const cases = [
        { focus: '#strength', browses: true },
        { focus: '#colour', browses: true },
        { focus: '#new-game', browses: true },
        { focus: '#fen', browses: false },
        { focus: '#pgn', browses: false },
        { focus: '#custom-minutes', browses: false, open: 'custom' },
    ];
    for (const { focus, browses, open } of cases) {
        if (open) await page.select('#time-control', open);
        await page.click('#last');
        const settings = await page.$$eval('select', (all) => all.map((s) => s.value));
        await page.focus(focus);
        await page.keyboard.press('ArrowLeft');
        await page.keyboard.press('ArrowLeft');
        const ply = await page.evaluate(() => window.falconte.state.viewPly);
        assert.strictEqual(ply, browses ? 3 : 5, focus);
        // A select keeps its choice.
        if (browses)
            assert.deepStrictEqual(
                await page.$$eval('select', (all) => all.map((s) => s.value)),
                settings,
                focus
            );
    }
    await page.close();
});

test('the game and the settings survive a reload; only a new game clears the game', async () => {
    const page = await openPage();
    await page.select('#multipv', '2');
    await click(page, 'e2', 'e4');
    await waitMoves(page, 2);
    await click(page, 'g1', 'f3');
    await waitMoves(page, 4);
    await page.select('#strength', '1200');
    await page.click('#flip');
    await page.keyboard.press('ArrowLeft');
    const before = await gameRecord(page);
    await page.reload({ waitUntil: 'load' });
    await waitReady(page);
    const after = await gameRecord(page);
    // The clock that ran goes on from where it stood.
    for (const side of ['w', 'b']) {
        assert.ok(after.clocks[side] <= before.clocks[side], side);
        assert.ok(after.clocks[side] > before.clocks[side] - 10000, side);
    }
    delete before.clocks;
    delete after.clocks;
    assert.deepStrictEqual(after, before);
    assert.strictEqual(await page.$eval('#board .square', (s) => s.dataset.square), 'h1');
    // The engine was not asked to move for the human.
    await waitIdle(page);
    assert.strictEqual(await moveCount(page), 4);
    await page.click('#new-game');
    await page.reload({ waitUntil: 'load' });
    await waitReady(page);
    assert.strictEqual(await moveCount(page), 0);
    assert.strictEqual(await page.$eval('#strength', (s) => s.value), '1200');
    // What does not hold together in storage gives a new game (or the default settings), not a
    // broken page.
    const broken = [
        { key: 'falconte.game', value: '{"startFen": 1, "length": 0}', kept: 0 },
        { key: 'falconte.moves', value: '{"startFen": "x", "moves": [null]}', kept: 0 },
        { key: 'falconte.settings', value: 'not json', kept: 2 },
    ];
    for (const { key, value, kept } of broken) {
        await click(page, 'e2', 'e4');
        await waitMoves(page, 2);
        // Written as the next page starts: the page leaving saves its own game on the way out.
        const { identifier } = await page.evaluateOnNewDocument(
            (k, v) => localStorage.setItem(k, v),
            key,
            value
        );
        await page.reload({ waitUntil: 'load' });
        await page.removeScriptToEvaluateOnNewDocument(identifier);
        await waitReady(page);
        assert.strictEqual(await moveCount(page), kept, key);
        assert.match(await text(page, 'clock-bottom'), /· Tu$/, key);
        await page.click('#new-game');
    }
    assert.strictEqual(await page.$eval('#strength', (s) => s.value), 'full');
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('opened as a file: the page says it must be served, and how', async () => {
    const page = await browser.newPage();
    await page.goto('file://' + path.join(web, 'index.html'), { waitUntil: 'load' });
    assert.strictEqual(await text(page, 'status'), 'Pagina aperta come file');
    assert.match(await text(page, 'message'), /va servita da un server.*make web-serve/);
    await page.close();
});

test('served on every interface: its addresses printed; from another address, plain http has no engine and says why', async () => {
    const [child, urls] = await startServer(18200, '0.0.0.0');
    try {
        const own = networkAddresses();
        assert.deepStrictEqual(urls, [
            'http://127.0.0.1:18200/',
            ...own.map((a) => `http://${a}:18200/`),
        ]);
        // On the machine itself the page is isolated and has its engine.
        const local = await openPage({ url: urls[0] });
        assert.strictEqual(await text(local, 'status'), 'Pronto');
        await local.close();
        if (own.length === 0) return;
        // Plain http to a network address is not a secure origin: no shared memory, no engine.
        const page = await openPage({ url: urls[1], ready: false });
        await page.waitForFunction(
            () => document.getElementById('status').textContent === 'Motore non disponibile'
        );
        assert.match(await text(page, 'message'), /solo a pagine https o aperte da 127\.0\.0\.1/);
        await click(page, 'e2', 'e4');
        assert.strictEqual(await pieceOn(page, 'e4'), 'wP');
        assert.deepStrictEqual(page.errors, []);
        await page.close();
    } finally {
        child.kill();
    }
});
