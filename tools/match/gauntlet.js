// A gauntlet: Falconte, in one configuration, against each of a list of opponents in turn, with
// the rules of match.js (its game loop plays every game): each opening twice with the colours
// swapped, the same openings against every opponent, the runner's clocks, one game at a time,
// no pondering, the opponents' own books off, and one hash size for every engine.
//
//   node gauntlet.js --engine <falconte> [--falconte NAME=VALUE]... [--games N] [--tc BASE+INC]
//                    [--hash MB] [--openings <pgn>]... [--plies P] [--seed S] [--pgn <file>]
//                    [--log <file>] OPPONENT...
//
// OPPONENT is NAME[:OPTION=VALUE,...][@RATING] (opponents.js has the names); the end is one table
// with a row for each opponent, from Falconte's side, and, when some opponents carry a rating,
// Falconte's rating fitted to the games against them.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { parseOpponent, packagesOf } = require('./opponents');

const USAGE = `usage: node gauntlet.js --engine <falconte> [options] OPPONENT...
  --falconte NAME=VALUE  a setoption for Falconte; repeatable
  --games N              games against each opponent, two per opening (20)
  --tc BASE+INC          seconds on each clock and seconds added after each move (10+0.1)
  --hash MB              the hash of every engine, Falconte's and the opponents' (32)
  --openings <pgn>       a PGN file of games for the openings; repeatable (book/games/*.pgn)
  --plies P              plies of each game that make its opening (8)
  --seed S               which openings are drawn, and in which order (1)
  --pgn <file>           where the games are written
  --log <file>           every line sent to and read from the engines, with the game number and
                         the milliseconds since the game began
  --packages             print the Debian packages the opponents need, and nothing else
OPPONENT: NAME[:OPTION=VALUE,...][@RATING], NAME one of falconte, stockfish, glaurung, toga2,
  fairymax, phalanx, gnuchess, hoichess, sjeng, or uci:PATH / xboard:PATH for another program;
  e.g. stockfish:UCI_LimitStrength=true,UCI_Elo=1800@1800 fairymax xboard:/opt/crafty/crafty`;

function fail(message) {
    console.error(message);
    process.exit(2);
}

function parseArguments(argv) {
    const settings = {
        engine: null, falconte: [], games: 20, tc: '10+0.1', hash: 32, openings: [], plies: 8,
        seed: 1, pgn: null, log: null, packages: false, opponents: [],
    };
    for (let i = 0; i < argv.length; ++i) {
        const flag = argv[i];
        if (flag === '--help' || flag === '-h') {
            console.log(USAGE);
            process.exit(0);
        }
        if (flag === '--packages') {
            settings.packages = true;
            continue;
        }
        if (!flag.startsWith('--')) {
            settings.opponents.push(flag);
            continue;
        }
        const value = argv[i + 1];
        if (value === undefined) fail(`${flag} needs a value\n${USAGE}`);
        ++i;
        if (flag === '--engine') settings.engine = value;
        else if (flag === '--falconte') {
            const at = value.indexOf('=');
            if (at <= 0) fail(`--falconte takes NAME=VALUE, not "${value}"`);
            settings.falconte.push([value.slice(0, at), value.slice(at + 1)]);
        } else if (flag === '--games') settings.games = Number(value);
        else if (flag === '--tc') settings.tc = value;
        else if (flag === '--hash') settings.hash = Number(value);
        else if (flag === '--openings') settings.openings.push(value);
        else if (flag === '--plies') settings.plies = Number(value);
        else if (flag === '--seed') settings.seed = Number(value);
        else if (flag === '--pgn') settings.pgn = value;
        else if (flag === '--log') settings.log = value;
        else fail(`unknown argument ${flag}\n${USAGE}`);
    }
    if (!settings.opponents.length) fail(`no opponents\n${USAGE}`);
    if (!settings.packages && !settings.engine) fail(USAGE);
    if (!Number.isInteger(settings.games) || settings.games < 1) fail('--games takes a count of 1 or more');
    if (!Number.isInteger(settings.plies) || settings.plies < 0) fail('--plies takes a count');
    if (!Number.isInteger(settings.hash) || settings.hash < 1) fail('--hash takes megabytes, 1 or more');
    return settings;
}

// "0/1": Falconte's count and the opponent's.
const split = (falconte, opponent, field) => `${falconte.stats[field]}/${opponent.stats[field]}`;

// The closing table: a row for each opponent (opponent, its rating if given, games, Falconte's
// wins, draws and losses, score and Elo difference with its 95% margin, then time losses, illegal
// moves and crashes as Falconte's/the opponent's), a row of the totals, and the notes on reading it.
// rows: [{ opponent: { label, rating }, falconte: side, side: the opponent's side }].
function gauntletTable(rows, falconteLabel) {
    const { eloDifference, eloText } = require('./elo');
    const { percent } = require('./match');
    const header = ['opponent', 'rating', 'games', 'W', 'D', 'L', 'score', 'Elo (95%)', 'time',
                    'illegal', 'crash'];
    const total = { wins: 0, draws: 0, losses: 0 };
    const totalSplit = { timeLosses: [0, 0], illegal: [0, 0], crashes: [0, 0] };
    const line = (label, rating, w, d, l, splits) => {
        const games = w + d + l;
        return [label, rating, String(games), String(w), String(d), String(l),
                percent(w + d / 2, games), eloText(eloDifference(w, d, l)), ...splits];
    };
    const body = rows.map(({ opponent, falconte, side }) => {
        const s = falconte.stats;
        total.wins += s.wins;
        total.draws += s.draws;
        total.losses += s.losses;
        for (const field of Object.keys(totalSplit)) {
            totalSplit[field][0] += s[field];
            totalSplit[field][1] += side.stats[field];
        }
        return line(opponent.label, opponent.rating === null ? '-' : String(opponent.rating),
                    s.wins, s.draws, s.losses,
                    ['timeLosses', 'illegal', 'crashes'].map((field) => split(falconte, side, field)));
    });
    body.push(line('all', '', total.wins, total.draws, total.losses,
                   Object.values(totalSplit).map(([f, o]) => `${f}/${o}`)));
    const table = [header, ...body];
    const widths = header.map((_, c) => Math.max(...table.map((row) => row[c].length)));
    // The label on the left, the numbers on the right of their columns.
    const format = (row) => row.map((cell, c) => (c === 0 ? cell.padEnd(widths[c])
                                                          : cell.padStart(widths[c]))).join('  ').trimEnd();
    return [
        `${falconteLabel}'s results: W/D/L, score and Elo difference are ${falconteLabel}'s ` +
            'against the opponent (positive: stronger)',
        format(header), ...body.map(format),
        `time, illegal, crash: ${falconteLabel}'s count/the opponent's; time: losses on time; ` +
            'illegal: illegal moves played, legal moves refused and false result claims',
    ];
}

async function main() {
    const settings = parseArguments(process.argv.slice(2));
    const root = path.resolve(__dirname, '../..');
    let opponents;
    try {
        opponents = settings.opponents.map((text) => parseOpponent(text, settings.engine));
    } catch (error) {
        fail(error.message);
    }
    if (settings.packages) {
        for (const name of packagesOf(opponents)) console.log(name);
        return;
    }
    // chess.js only now: --packages is asked for before it is installed.
    const { side, playGame, pgnText, parseTimeControl, openRecords } = require('./match');
    const { ratingFit, ratingText } = require('./elo');
    const { readOpenings, pickOpenings } = require('./openings');
    const { UciEngine } = require('./uciEngine');
    const { XboardEngine } = require('./xboardEngine');
    const tc = parseTimeControl(settings.tc);
    if (!settings.openings.length) {
        const folder = path.join(root, 'book/games');
        settings.openings = fs.readdirSync(folder).filter((f) => f.endsWith('.pgn')).sort()
            .map((f) => path.join(folder, f));
    }
    // A program that does not start at all is a mistake in the command, not a game lost.
    const programs = [{ program: settings.engine, args: ['uci'], protocol: 'uci' },
                      ...opponents.map((o) => ({ program: o.program, args: o.args(settings.hash),
                                                 protocol: o.protocol }))];
    const checked = new Set();
    for (const { program, args, protocol } of programs) {
        const key = `${protocol} ${program} ${args.join(' ')}`;
        if (checked.has(key)) continue;
        checked.add(key);
        const engine = protocol === 'uci' ? new UciEngine(program, args, null)
                                          : new XboardEngine(program, args, null);
        try {
            await engine.start();
        } catch (error) {
            engine.kill();
            fail(`${program}: ${error.message}`);
        }
        await engine.quit();
    }
    const falconteLabel = 'falconte';
    const falconteText = settings.falconte.map(([n, v]) => `${n}=${v}`).join(' ');
    const openingCount = Math.ceil(settings.games / 2);
    const openings = pickOpenings(readOpenings(settings.openings, settings.plies), openingCount,
                                  settings.seed);
    const records = openRecords(settings, true);
    const warnings = new Set();
    const kinds = {};
    const rows = [];
    const totalGames = settings.games * opponents.length;
    console.log(`gauntlet: ${falconteLabel}${falconteText ? ` (${falconteText})` : ''} against ` +
                `${opponents.length} opponent${opponents.length > 1 ? 's' : ''}, ${settings.games} ` +
                `games each at ${tc.text} s, hash ` +
                `${settings.hash} MB, ${openingCount} openings of ${settings.plies} plies (seed ` +
                `${settings.seed})`);
    for (const opponent of opponents) {
        // Falconte's side is new for each opponent, so that its counts are those against it.
        const falconte = side(settings.engine, settings.falconte, ['uci'],
                              { hashMb: settings.hash, label: falconteLabel });
        const other = side(opponent.program, opponent.options, opponent.args(settings.hash), {
            protocol: opponent.protocol, hashMb: settings.hash, hashInSetup: opponent.hashInSetup,
            commands: opponent.commands(settings.hash), label: opponent.label,
        });
        if (other.label === falconte.label) other.label += ' (opponent)';
        rows.push({ opponent, falconte, side: other });
        for (let g = 0; g < settings.games; ++g) {
            ++records.game;
            records.gameStart = Date.now();
            const opening = openings[Math.floor(g / 2)];
            const falconteIsWhite = g % 2 === 0;
            const [white, black] = falconteIsWhite ? [falconte, other] : [other, falconte];
            const game = await playGame(opening, white, black, tc, records.log, warnings);
            const score = game.result === '1/2-1/2' ? 0.5
                : (game.result === '1-0') === falconteIsWhite ? 1 : 0;
            if (score === 1) { falconte.stats.wins++; other.stats.losses++; }
            else if (score === 0) { falconte.stats.losses++; other.stats.wins++; }
            else { falconte.stats.draws++; other.stats.draws++; }
            kinds[game.kind] = (kinds[game.kind] || 0) + 1;
            const s = falconte.stats;
            console.log(`game ${records.game}/${totalGames}: "${white.label}" - "${black.label}" ` +
                        `${game.result} (${game.reason}), ${game.plies} plies; clocks left ` +
                        `${(game.clock.w / 1000).toFixed(2)} / ${(game.clock.b / 1000).toFixed(2)} s; ` +
                        `${falconteLabel} ${s.wins}-${s.draws}-${s.losses} against "${other.label}"`);
            if (settings.pgn) {
                const name = (player) => (player === falconte && falconteText
                    ? `${falconteLabel} ${falconteText}` : player.label);
                fs.appendFileSync(settings.pgn, pgnText({
                    ...game, event: `${falconteLabel} gauntlet`, round: records.game,
                    white: name(white), black: name(black), timeControl: tc.text,
                    openingSource: path.relative(root, opening.source).split(path.sep).join('/'),
                }));
            }
        }
    }
    await records.close();
    console.log('');
    console.log(gauntletTable(rows, falconteLabel).join('\n'));
    console.log(`ends: ${Object.entries(kinds).map(([kind, n]) => `${kind} ${n}`).join(', ')}`);
    const fit = ratingFit(rows.map(({ opponent, falconte }) => ({
        rating: opponent.rating, games: falconte.stats.wins + falconte.stats.draws + falconte.stats.losses,
        score: falconte.stats.wins + falconte.stats.draws / 2,
    })));
    if (fit)
        console.log(`${falconteLabel}'s rating, fitted to ${fit.games} games against ` +
                    `${fit.opponents} rated opponent${fit.opponents > 1 ? 's' : ''}: ${ratingText(fit)}`);
    for (const warning of warnings) console.log(`warning: ${warning}`);
    if (settings.pgn) console.log(`games in ${settings.pgn}`);
}

if (require.main === module) {
    main().catch((error) => {
        console.error(error.stack || String(error));
        process.exit(1);
    });
}

module.exports = { gauntletTable, parseArguments };
