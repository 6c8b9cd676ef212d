// The page in real headless Chromium (Debian's, driven by puppeteer-core), served as make
// web-serve serves it: games played by clicking and dragging, a promotion, take-back, a position
// from FEN, analysis started, followed and stopped, a fast game played to its end and its PGN
// read back by chess.js, bad input, and the engine's bench inside the browser. Stop latencies and
// the times of the first engine move are printed as "# measured" lines.
'use strict';
const assert = require('node:assert');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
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
async function startServer(port) {
    const child = spawn(process.execPath, [path.join(web, 'serve.js'), web, String(port)], {
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    const url = await new Promise((resolve, reject) => {
        child.stdout.on('data', (chunk) => {
            const match = /(http:\/\/127\.0\.0\.1:\d+\/)/.exec(String(chunk));
            if (match) resolve(match[1]);
        });
        child.on('exit', () => reject(new Error('the server ended')));
    });
    return [child, url];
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

async function openPage({ width = 1200, height = 900, url = address } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width, height });
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.falconte && window.falconte.readyAt, {
        timeout: 30000,
    });
    return page;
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
        fen: 'k7/8/2Q5/8/8/8/8/7K w - - 0 1',
        move: 'c6b6',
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
    { name: 'time', minutes: '0.05', text: /^Tempo scaduto: il Bianco perde\. \(0-1\)$/ },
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
    // A PGN with an illegal fourth move by White: the three moves before it and Black's stand.
    await page.$eval('#pgn', (element) => {
        element.value =
            '[Event "Prova"]\n\n1. e4 e5 2. Nf3 {un commento} Nc6 (2... d6) 3. Bb5 a6 4. Bxe8 Nf6 *';
    });
    await page.click('#load-pgn');
    assert.match(await text(page, 'message'), /Mossa illegale nel PGN: "Bxe8"/);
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
        const state = await page.evaluate(() => ({
            result: window.falconte.state.result,
            count: window.falconte.state.moves.length,
        }));
        if (state.result) break;
        const chess = new Chess(await fen(page));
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

test('served without the isolation headers: the page says why there is no engine, the board works', async () => {
    // A plain static server, as a user might put the folder behind one.
    const plain = http.createServer((request, response) => {
        const name = new URL(request.url, 'http://localhost').pathname;
        fs.readFile(path.join(web, name === '/' ? 'index.html' : name), (error, data) => {
            const type = name.endsWith('.js')
                ? 'text/javascript'
                : name.endsWith('.css')
                  ? 'text/css'
                  : 'text/html';
            if (error) response.writeHead(404).end();
            else response.writeHead(200, { 'Content-Type': type }).end(data);
        });
    });
    await new Promise((resolve) => plain.listen(0, '127.0.0.1', resolve));
    try {
        const page = await browser.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(`http://127.0.0.1:${plain.address().port}/`, { waitUntil: 'load' });
        await page.waitForFunction(
            () => document.getElementById('status').textContent === 'Motore non disponibile'
        );
        assert.match(await text(page, 'message'), /COOP\/COEP/);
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
        plain.closeAllConnections();
        plain.close();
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
