// Falconte as a UCI engine, driven by node-uci (a UCI client library from the npm registry that
// none of Falconte's developers wrote) and refereed by chess.js:
//
//   node uciClient.js <falconte> check
//       a short analysis with MultiPV 3 whose lines node-uci parses, an infinite analysis ended by
//       stop, and one game at 1 s + 0.1 s between two Falconte processes, every move checked
//       with chess.js and every clock kept by this referee;
//   node uciClient.js <falconte> match <games> <base ms> <increment ms>
//       games between two Falconte processes at that clock, colours alternating; prints how
//       long the engines thought against the budget each was given (from "debug on") and the
//       least clock left.
//
// Exits with 1 when a check fails. Needs node-uci and chess.js on NODE_PATH (uciClient.sh
// installs them).
'use strict';

const { Engine } = require('node-uci');
const { Chess } = require('chess.js');

const MAX_PLIES = 300; // a game this long is adjudicated a draw
const BUDGET_TEXT = /tempo per la mossa (\d+) ms/;

let failures = 0;
let passes = 0;
function check(condition, what) {
    if (condition) {
        ++passes;
    } else {
        ++failures;
        console.log(`FAIL: ${what}`);
    }
}

// Plays a move given in coordinates on the chess.js board; false when chess.js refuses it.
function play(chess, move) {
    try {
        chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
        return true;
    } catch (error) {
        return false;
    }
}

// Whether every move of the line is legal from the position after moves.
function legalLine(moves, line) {
    const chess = new Chess();
    for (const move of moves) play(chess, move);
    return line.split(' ').every((move) => play(chess, move));
}

async function startEngine(binary) {
    const engine = new Engine(binary);
    await engine.init();
    await engine.isready();
    return engine;
}

// MultiPV 3 at a fixed depth: three lines per iteration, best first, each legal, every field a
// GUI reads; then an infinite analysis shows its root moves and progress and ends at stop.
async function analysis(binary) {
    const engine = await startEngine(binary);
    const multiPv = engine.options.get('MultiPV');
    check(multiPv && multiPv.type === 'spin' && multiPv.max === 64, 'MultiPV offered as spin 1..64');
    check(engine.options.has('UCI_AnalyseMode'), 'UCI_AnalyseMode offered');
    await engine.setoption('MultiPV', 3);
    await engine.setoption('UCI_AnalyseMode', true);
    await engine.ucinewgame();
    const moves = ['e2e4', 'c7c5'];
    await engine.position('startpos', moves);
    const depth = 7;
    const result = await engine.go({ depth });
    const lines = result.info.filter((info) => info.multipv !== undefined && info.pv);
    for (let d = 1; d <= depth; ++d) {
        const ofDepth = lines.filter((info) => info.depth === d);
        check(ofDepth.length === 3, `depth ${d}: 3 lines, found ${ofDepth.length}`);
        const firstMoves = new Set(ofDepth.map((info) => info.pv.split(' ')[0]));
        check(firstMoves.size === ofDepth.length, `depth ${d}: three different root moves`);
        ofDepth.forEach((info, i) => {
            check(info.multipv === i + 1, `depth ${d}: line ${i + 1} numbered ${info.multipv}`);
            check(legalLine(moves, info.pv), `depth ${d}: a legal line ${info.pv}`);
            for (const field of ['seldepth', 'nodes', 'nps', 'hashfull', 'time'])
                check(typeof info[field] === 'number', `depth ${d}: ${field} present`);
            check(info.score && info.score.unit === 'cp', `depth ${d}: a centipawn score`);
            if (i > 0)
                check(info.score.value <= ofDepth[i - 1].score.value, `depth ${d}: best first`);
        });
    }
    const last = lines.filter((info) => info.depth === depth && info.multipv === 1)[0];
    check(last && result.bestmove === last.pv.split(' ')[0], 'bestmove is line 1\'s move');
    const nodes = last ? last.nodes : 0;
    console.log(`analysis: MultiPV 3 to depth ${depth}, ${nodes} nodes, best ${result.bestmove}`);
    for (const info of lines.filter((line) => line.depth === depth))
        console.log(`  ${info.multipv}: ${info.score.unit} ${info.score.value}  ${info.pv}`);

    // An infinite analysis of two seconds
    await engine.setoption('MultiPV', 1);
    const seen = [];
    const emitter = engine.goInfinite({});
    emitter.on('data', (data) => seen.push(data));
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const stopped = await engine.stop();
    check(seen.some((info) => info.currmove !== undefined), 'infinite: root moves shown');
    check(
        seen.some((info) => info.hashfull !== undefined && info.pv === undefined),
        'infinite: progress lines'
    );
    check(legalLine(moves, stopped.bestmove), `infinite: a legal best move ${stopped.bestmove}`);
    console.log(`infinite: ${seen.length} lines in 2 s, best ${stopped.bestmove}`);
    await engine.quit();
}

// One game between the two engines; the referee keeps the clocks. Returns the game's record.
async function playGame(white, black, base, increment) {
    const chess = new Chess();
    const moves = [];
    const clock = { w: base, b: base };
    const thinks = []; // { side, ms, budget }
    let result = 'draw: 300 plies';
    while (moves.length < MAX_PLIES) {
        if (chess.isGameOver()) {
            result = chess.isCheckmate() ? `${chess.turn() === 'w' ? 'black' : 'white'} mates`
                                         : 'draw';
            break;
        }
        const side = chess.turn();
        const engine = side === 'w' ? white : black;
        await engine.position('startpos', moves);
        const started = process.hrtime.bigint();
        const answer = await engine.go({
            wtime: Math.round(clock.w), btime: Math.round(clock.b), winc: increment,
            binc: increment,
        });
        const ms = Number(process.hrtime.bigint() - started) / 1e6;
        clock[side] -= ms;
        const budgetLine = answer.info.find((info) => info.string && BUDGET_TEXT.test(info.string));
        const fromBook = answer.info.some((info) => info.string && info.string.includes('libro'));
        if (!fromBook)
            thinks.push({ side, ms, budget: budgetLine ? Number(BUDGET_TEXT.exec(budgetLine.string)[1]) : 0,
                          clockAfter: clock[side] });
        if (clock[side] < 0) {
            result = `${side === 'w' ? 'white' : 'black'} lost on time`;
            break;
        }
        clock[side] += increment;
        if (!play(chess, answer.bestmove || '')) {
            result = `illegal move ${answer.bestmove} at ply ${moves.length + 1}`;
            break;
        }
        moves.push(answer.bestmove);
    }
    return { result, moves, thinks, clock };
}

async function startPlayer(binary) {
    const engine = await startEngine(binary);
    await engine.sendCmd('debug on');
    await engine.ucinewgame();
    return engine;
}

async function game(binary) {
    const white = await startPlayer(binary);
    const black = await startPlayer(binary);
    const { result, moves, thinks, clock } = await playGame(white, black, 1000, 100);
    check(!result.includes('illegal'), `game: ${result}`);
    check(!result.includes('on time'), `game: ${result}`);
    check(moves.length >= 20, `game: ${moves.length} plies`);
    const average = thinks.reduce((sum, t) => sum + t.ms, 0) / Math.max(thinks.length, 1);
    console.log(`game at 1 s + 0.1 s: ${result} after ${moves.length} plies; average think ` +
                `${average.toFixed(0)} ms; clocks left ${clock.w.toFixed(0)} / ${clock.b.toFixed(0)} ms`);
    await white.quit();
    await black.quit();
}

async function match(binary, games, base, increment) {
    const all = [];
    const results = {};
    let leastClock = Infinity;
    for (let g = 0; g < games; ++g) {
        const a = await startPlayer(binary);
        const b = await startPlayer(binary);
        const record = g % 2 === 0 ? await playGame(a, b, base, increment)
                                   : await playGame(b, a, base, increment);
        results[record.result] = (results[record.result] || 0) + 1;
        all.push(...record.thinks);
        for (const t of record.thinks) leastClock = Math.min(leastClock, t.clockAfter);
        check(!record.result.includes('illegal') && !record.result.includes('on time'),
              `game ${g + 1}: ${record.result}`);
        console.log(`game ${g + 1}: ${record.result}, ${record.moves.length} plies`);
        await a.quit();
        await b.quit();
    }
    const average = all.reduce((sum, t) => sum + t.ms, 0) / Math.max(all.length, 1);
    const longest = all.reduce((worst, t) => (t.ms > worst.ms ? t : worst), { ms: 0, budget: 0 });
    const ratio = all.reduce((worst, t) => Math.max(worst, t.budget > 0 ? t.ms / t.budget : 0), 0);
    console.log(`${games} games at ${base} ms + ${increment} ms: ${JSON.stringify(results)}`);
    console.log(`  searched moves ${all.length}, average think ${average.toFixed(1)} ms ` +
                `(increment ${increment} ms)`);
    console.log(`  longest think ${longest.ms.toFixed(1)} ms against a budget of ${longest.budget} ms; ` +
                `largest think / budget ${ratio.toFixed(2)}`);
    console.log(`  least clock left after a move ${leastClock.toFixed(1)} ms`);
    check(average > increment, 'the engines spend more than the increment on average');
}

async function main() {
    const [binary, mode = 'check', ...rest] = process.argv.slice(2);
    if (mode === 'match') {
        await match(binary, Number(rest[0] || 10), Number(rest[1] || 10000), Number(rest[2] || 100));
    } else {
        await analysis(binary);
        await game(binary);
    }
    console.log(`${passes} passed, ${failures} failed`);
    process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
    console.log(`FAIL: ${error.stack || error}`);
    console.log(`${passes} passed, ${failures + 1} failed`);
    process.exit(1);
});
