// Time to depth: how long the engine takes, over UCI, to finish "go depth D" on each position of
// the search benchmark, for each thread count; the ratio of the totals is what the extra threads
// gain on the clock at a fixed depth.
//
//   node timeToDepth.js --engine <program> [--depth D] [--threads "1 2"] [--hash MB]
//                       [--limit seconds] [--log <file>]
//
// The positions are read from search/bench.cpp, the one list that "falconte bench" and the
// probe search, so this measure follows it when it changes. Every search starts from a new game
// (ucinewgame empties the hash tables), gets its Threads, its position and "go depth D"; the
// time runs from the write of the go line to the reading of bestmove. The thread counts take
// turns position by position, so that a change in the machine's load (another build, say) falls
// on all of them alike rather than on one count's whole run.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { UciEngine } = require('./uciEngine');

const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

function fail(message) {
    console.error(message);
    process.exit(2);
}

// The items of an initialiser list: split at the commas outside braces, brackets and strings.
function topLevelItems(text) {
    const items = [];
    let depth = 0;
    let quote = null;
    let item = '';
    for (const c of text) {
        if (quote) {
            if (c === quote) quote = null;
        } else if (c === '"' || c === "'") {
            quote = c;
        } else if ('{(['.includes(c)) {
            ++depth;
        } else if ('})]'.includes(c)) {
            --depth;
        } else if (c === ',' && depth === 0) {
            items.push(item);
            item = '';
            continue;
        }
        item += c;
    }
    items.push(item);
    return items.filter((entry) => entry.trim() !== '');
}

// The FENs of the benchPositions array of a C++ source: its entries are INITIAL_POSITION or
// {"board", 'side', "castling", "en passant"}.
function benchFens(source) {
    const array = /benchPositions\[\]\s*=\s*\{([\s\S]*?)\n\};/.exec(source);
    if (!array) throw new Error('no benchPositions array');
    const entry = /INITIAL_POSITION|\{\s*"([^"]+)"\s*,\s*'([wb])'\s*,\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\}/g;
    const fens = [];
    let match;
    while ((match = entry.exec(array[1])) !== null) {
        if (match[0] === 'INITIAL_POSITION') fens.push(START_FEN);
        else fens.push(`${match[1]} ${match[2]} ${match[3] || '-'} ${match[4] || '-'} 0 1`);
    }
    // Every entry must have been read: a form this reader does not know would drop positions.
    const entries = topLevelItems(array[1].replace(/\/\/[^\n]*/g, ''));
    if (fens.length === 0 || fens.length !== entries.length)
        throw new Error(`read ${fens.length} of ${entries.length} bench positions`);
    return fens;
}

function parseArguments(argv) {
    const settings = { engine: null, depth: 9, threads: [1, 2], hash: null, limitMs: 600000, log: null };
    for (let i = 0; i < argv.length; i += 2) {
        const [flag, value] = [argv[i], argv[i + 1]];
        if (value === undefined) fail(`${flag} needs a value`);
        if (flag === '--engine') settings.engine = value;
        else if (flag === '--depth') settings.depth = Number(value);
        else if (flag === '--threads') settings.threads = value.trim().split(/[\s,]+/).map(Number);
        else if (flag === '--hash') settings.hash = Number(value);
        else if (flag === '--limit') settings.limitMs = Number(value) * 1000;
        else if (flag === '--log') settings.log = value;
        else fail(`unknown argument ${flag}`);
    }
    if (!settings.engine) fail('usage: node timeToDepth.js --engine <program> [--depth D] ' +
                               '[--threads "1 2"] [--hash MB] [--limit seconds] [--log <file>]');
    if (!Number.isInteger(settings.depth) || settings.depth < 1) fail('--depth takes a depth of 1 or more');
    if (!settings.threads.length || !settings.threads.every((t) => Number.isInteger(t) && t >= 1))
        fail('--threads takes thread counts, such as "1 2 4"');
    return settings;
}

function seconds(ms) {
    return (ms / 1000).toFixed(3);
}

function pad(text, width) {
    return String(text).padStart(width);
}

async function main() {
    const settings = parseArguments(process.argv.slice(2));
    const root = path.resolve(__dirname, '../..');
    const fens = benchFens(fs.readFileSync(path.join(root, 'search/bench.cpp'), 'utf8'));
    const logStream = settings.log ? fs.createWriteStream(settings.log) : null;
    const warnings = new Set();
    const engines = [];
    for (const threads of settings.threads) {
        const log = logStream ? (direction, line) => logStream.write(`T${threads} ${direction} ${line}\n`)
                              : null;
        const engine = new UciEngine(settings.engine, ['uci'], log);
        await engine.start();
        if (!engine.offers('Threads'))
            warnings.add(`${engine.name || settings.engine} does not offer the option Threads: ` +
                         'every thread count searches as the engine always does');
        if (settings.hash !== null) await engine.configure([['Hash', settings.hash]]);
        engines.push({ threads, engine, times: [], nodes: [], depths: [] });
    }
    console.log(`time to depth ${settings.depth}: ${fens.length} positions of search/bench.cpp, ` +
                `threads ${settings.threads.join(', ')}, ${settings.engine}`);
    console.log(`pos ${engines.map((e) => `${pad(`T${e.threads} s`, 9)} ${pad('nodes', 11)}`).join(' ')}` +
                `${engines.slice(1).map((e) => pad(`T${engines[0].threads}/T${e.threads}`, 8)).join('')}`);
    for (const [index, fen] of fens.entries()) {
        for (const side of engines) {
            const { engine, threads } = side;
            engine.send('ucinewgame');
            const answers = await engine.configure([['Threads', threads]]);
            for (const answer of answers) warnings.add(`setoption Threads ${threads}: "info string ${answer}"`);
            engine.send(`position fen ${fen}`);
            for (const answer of await engine.ready())
                warnings.add(`position ${index + 1}: "info string ${answer}"`);
            const result = await engine.go(`go depth ${settings.depth}`, settings.limitMs);
            if (result.outcome !== 'move')
                throw new Error(`position ${index + 1} (${fen}), ${threads} threads: ` +
                                (result.outcome === 'exit' ? `the engine ended: ${engine.exitText()}`
                                                           : `no bestmove within ${settings.limitMs / 1000} s`));
            const finals = result.infos.filter((info) => info.nodes !== undefined && info.depth);
            const final = finals[finals.length - 1];
            side.times.push(result.elapsedMs);
            side.nodes.push(final ? final.nodes : 0);
            const depth = result.infos.reduce((deepest, info) =>
                info.pv && info.depth > deepest ? info.depth : deepest, 0);
            side.depths.push(depth);
            if (depth !== settings.depth)
                warnings.add(`position ${index + 1}, ${threads} thread${threads > 1 ? 's' : ''}: ` +
                             `ended at depth ${depth}` +
                             (result.infos.some((info) => info.score && info.score.unit === 'mate')
                                 ? ' (a mate score)' : ''));
        }
        const base = engines[0].times[index];
        console.log(`${pad(index + 1, 3)} ` +
                    engines.map((e) => `${pad(seconds(e.times[index]), 9)} ${pad(e.nodes[index], 11)}`).join(' ') +
                    engines.slice(1).map((e) => pad((base / Math.max(e.times[index], 0.001)).toFixed(2), 8)).join(''));
    }
    const sum = (values) => values.reduce((a, b) => a + b, 0);
    console.log('totals:');
    const base = engines[0];
    for (const side of engines) {
        const time = sum(side.times);
        const nodes = sum(side.nodes);
        let line = `  ${side.threads} thread${side.threads > 1 ? 's' : ''}: ${seconds(time)} s, ` +
                   `${nodes} nodes, ${Math.round(nodes * 1000 / Math.max(time, 1))} nodes per second`;
        if (side !== base)
            line += `; time ${base.threads} / ${side.threads} threads ` +
                    `${(sum(base.times) / Math.max(time, 0.001)).toFixed(2)}, nodes ` +
                    `${side.threads} / ${base.threads} threads ${(nodes / Math.max(sum(base.nodes), 1)).toFixed(2)}`;
        console.log(line);
    }
    for (const warning of warnings) console.log(`  warning: ${warning}`);
    await Promise.all(engines.map((side) => side.engine.quit()));
    if (logStream) await new Promise((resolve) => logStream.end(resolve));
}

if (require.main === module) {
    main().catch((error) => {
        console.error(error.stack || String(error));
        process.exit(1);
    });
}

module.exports = { benchFens };
