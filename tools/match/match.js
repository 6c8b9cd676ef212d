// A match between two configurations of UCI engines, one game at a time, refereed by chess.js:
//
//   node match.js --engine <program> [--engine2 <program>] [--games N] [--tc BASE+INC]
//                 [--first NAME=VALUE]... [--second NAME=VALUE]... [--openings <pgn>]...
//                 [--plies P] [--seed S] [--pgn <file>] [--log <file>]
//
// Each opening (the first P plies, default 8, of a distinct master game) is played twice, the
// colours swapped. The runner keeps both clocks (BASE seconds, INC seconds added after each
// move; the time from writing "go" to reading "bestmove", so the pipes count against the engine),
// and the engine whose clock runs out loses, as does one that plays an illegal move or dies.
// Engines think only on their own time (no "go ponder") and only one engine thinks at a time.
// Every other end is judged by chess.js: mate, stalemate, threefold repetition, the fifty-move
// rule, insufficient material. Both engines are started afresh for every game.
//
// "first" and "second" name the two configurations; the summary is from the first's point of
// view. Options are given to both engines with setoption before each game, OwnBook false first
// when the engine offers it (so that every move after the opening is searched; --first
// OwnBook=true turns a book back on).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Chess } = require('chess.js');
const { UciEngine } = require('./uciEngine');
const { XboardEngine } = require('./xboardEngine');
const { eloDifference, eloText } = require('./elo');
const { readOpenings, pickOpenings } = require('./openings');

const USAGE = `usage: node match.js --engine <program> [options]
  --engine2 <program>   the second configuration's program (default: the same)
  --games N             games to play, two per opening (100)
  --tc BASE+INC         seconds on each clock and seconds added after each move (10+0.1)
  --first NAME=VALUE    a setoption for the first configuration; repeatable
  --second NAME=VALUE   a setoption for the second configuration; repeatable
  --openings <pgn>      a PGN file of games for the openings; repeatable (book/games/*.pgn)
  --plies P             plies of each game that make its opening (8)
  --seed S              which openings are drawn, and in which order (1)
  --pgn <file>          where the games are written
  --log <file>          every line sent to and read from the engines, with the game number`;

function fail(message) {
    console.error(message);
    process.exit(2);
}

// "10+0.1" in seconds: { baseMs, incrementMs }.
function parseTimeControl(text) {
    const match = /^(\d+(?:\.\d+)?)(?:\+(\d+(?:\.\d+)?))?$/.exec(text);
    if (!match) fail(`a time control is BASE+INC in seconds, such as 10+0.1, not "${text}"`);
    return { baseMs: Math.round(Number(match[1]) * 1000),
             incrementMs: Math.round(Number(match[2] || 0) * 1000), text };
}

function parseArguments(argv) {
    const settings = {
        engine: null, engine2: null, games: 100, tc: parseTimeControl('10+0.1'), first: [],
        second: [], openings: [], plies: 8, seed: 1, pgn: null, log: null,
    };
    for (let i = 0; i < argv.length; ++i) {
        const flag = argv[i];
        if (flag === '--help' || flag === '-h') {
            console.log(USAGE);
            process.exit(0);
        }
        const value = argv[i + 1];
        if (value === undefined) fail(`${flag} needs a value\n${USAGE}`);
        ++i;
        if (flag === '--engine') settings.engine = value;
        else if (flag === '--engine2') settings.engine2 = value;
        else if (flag === '--games') settings.games = Number(value);
        else if (flag === '--tc') settings.tc = parseTimeControl(value);
        else if (flag === '--first' || flag === '--second') {
            const at = value.indexOf('=');
            if (at <= 0) fail(`${flag} takes NAME=VALUE, not "${value}"`);
            settings[flag.slice(2)].push([value.slice(0, at), value.slice(at + 1)]);
        } else if (flag === '--openings') settings.openings.push(value);
        else if (flag === '--plies') settings.plies = Number(value);
        else if (flag === '--seed') settings.seed = Number(value);
        else if (flag === '--pgn') settings.pgn = value;
        else if (flag === '--log') settings.log = value;
        else fail(`unknown argument ${flag}\n${USAGE}`);
    }
    if (!settings.engine) fail(USAGE);
    if (!Number.isInteger(settings.games) || settings.games < 1) fail('--games takes a count of 1 or more');
    if (!Number.isInteger(settings.plies) || settings.plies < 0) fail('--plies takes a count');
    if (settings.tc.baseMs <= 0) fail('the clock needs a base time');
    return settings;
}

// A side of the match: its program and the arguments that start it, its options and its label.
// The rest is for engines other than Falconte: protocol "uci" or "xboard"; hashMb, the hash size
// in megabytes it is given (the UCI option Hash, unless the options name it, or xboard's
// "memory"), or null to leave it alone; hashInSetup, when args or commands set the hash already;
// commands, for an xboard engine, sent after each "new"; featuresMs, how long an xboard engine
// has to list its features before it is taken for protocol 1.
function side(program, options, args = ['uci'], {
    protocol = 'uci', hashMb = null, hashInSetup = false, commands = [], featuresMs, label,
} = {}) {
    label = label || (options.length ? options.map(([n, v]) => `${n}=${v}`).join(' ') : 'default');
    return { program, args, options, label, protocol, hashMb, hashInSetup, commands, featuresMs,
             stats: newStats() };
}

function newStats() {
    return { wins: 0, draws: 0, losses: 0, timeLosses: 0, illegal: 0, crashes: 0,
             searches: 0, nodes: 0, timeMs: 0, npsSum: 0, npsCount: 0 };
}

// The last info line of a search that carries nodes and time: the engine's own count of the
// whole search, and the score and depth of its last line for the game record.
function finalInfo(infos) {
    for (let i = infos.length - 1; i >= 0; --i)
        if (infos[i].nodes !== undefined && infos[i].time !== undefined) return infos[i];
    return null;
}

// The last exact score, or the last bound when the search ended on one.
function lastScored(infos) {
    const scored = infos.filter((info) => info.score && info.depth);
    const exact = scored.filter((info) => !info.score.bound);
    return exact.length ? exact[exact.length - 1] : scored.length ? scored[scored.length - 1] : null;
}

// The PGN comment of an engine move, as other tools write it: score from the mover's view in
// pawns (or mate distance), depth, seconds used.
function moveComment(infos, elapsedMs) {
    const scored = lastScored(infos);
    const seconds = (elapsedMs / 1000).toFixed(2);
    if (!scored) return `${seconds}s`;
    const { unit, value } = scored.score;
    const score = unit === 'mate' ? `${value > 0 ? '+' : '-'}M${Math.abs(value)}`
                                  : `${value >= 0 ? '+' : ''}${(value / 100).toFixed(2)}`;
    return `${score}/${scored.depth} ${seconds}s`;
}

const UCI_MOVE = /^[a-h][1-8][a-h][1-8][qrbn]?$/;
const XBOARD_COORDINATES = /^([a-h][1-8])-?([a-h][1-8])=?([qrbnQRBN])?$/;

// Plays an engine's move on the referee's board; the move record, or null when it is not legal.
function playUciMove(chess, text) {
    if (!UCI_MOVE.test(text)) return null;
    try {
        return chess.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
    } catch (error) {
        return null;
    }
}

// The same for an xboard engine's move, which may come in coordinates (also "e2-e4", "e7e8=Q") or
// in SAN, with or without check marks, castling also with zeros.
function playXboardMove(chess, text) {
    const bare = text.replace(/[+#!?]+$/, '');
    const coordinates = XBOARD_COORDINATES.exec(bare);
    try {
        if (coordinates)
            return chess.move({ from: coordinates[1], to: coordinates[2],
                                promotion: coordinates[3] && coordinates[3].toLowerCase() });
        return chess.move(/^0-0(-0)?$/.test(bare) ? bare.replace(/0/g, 'O') : bare);
    } catch (error) {
        return null;
    }
}

// The end the rules give the position, or null while the game goes on.
function rulesResult(chess) {
    const mover = chess.turn() === 'w' ? 'White' : 'Black';
    const other = chess.turn() === 'w' ? 'Black' : 'White';
    if (chess.isCheckmate())
        return { result: chess.turn() === 'w' ? '0-1' : '1-0', reason: `${other} mates`,
                 kind: 'checkmate' };
    if (chess.isStalemate()) return { result: '1/2-1/2', reason: `${mover} is stalemated`, kind: 'stalemate' };
    if (chess.isInsufficientMaterial())
        return { result: '1/2-1/2', reason: 'Draw by insufficient material', kind: 'insufficient material' };
    if (chess.isThreefoldRepetition())
        return { result: '1/2-1/2', reason: 'Draw by threefold repetition', kind: 'threefold repetition' };
    if (chess.isDrawByFiftyMoves())
        return { result: '1/2-1/2', reason: 'Draw by the fifty-move rule', kind: 'fifty moves' };
    return null;
}

function lossOf(color, reason, kind) {
    return { result: color === 'w' ? '0-1' : '1-0',
             reason: `${color === 'w' ? 'White' : 'Black'}${reason}`, kind };
}

// Starts a side's engine for a new game at the clock tc and hands it its options. Resolves with
// the engine, or throws when it does not start.
async function startEngine(player, log, warnings, tc) {
    const xboard = player.protocol === 'xboard';
    const engine = xboard
        ? new XboardEngine(player.program, player.args, log,
                           player.featuresMs ? { featuresMs: player.featuresMs } : {})
        : new UciEngine(player.program, player.args, log);
    await engine.start();
    const name = engine.name || player.program;
    for (const [option] of player.options)
        if (!engine.offers(option))
            warnings.add(`${player.label}: ${name} does not offer the option ${option}; it was ` +
                         'sent all the same');
    const given = (option) => player.options.some(([n]) => n.toLowerCase() === option.toLowerCase());
    if (player.hashMb && !player.hashInSetup && !given('Hash') &&
        !(xboard ? engine.features.memory : engine.offers('Hash')))
        warnings.add(`${player.label}: ${name} cannot be given a hash size; it keeps its own`);
    if (xboard) {
        const complaints = await engine.newGame({ hashMb: player.hashInSetup ? null : player.hashMb,
                                                  commands: player.commands,
                                                  options: player.options, tc });
        for (const complaint of complaints)
            warnings.add(`${player.label}: the engine answered the new game with "${complaint}"`);
        return engine;
    }
    // An engine's own book would play on after the opening and leave less to the search; it is
    // switched off unless the side's options say otherwise. Pondering is off in any case (no
    // "go ponder" is sent), and an engine told so plans its time for that.
    const options = player.options.slice();
    if (engine.offers('OwnBook') && !given('OwnBook')) options.unshift(['OwnBook', 'false']);
    if (engine.offers('Ponder') && !given('Ponder')) options.unshift(['Ponder', 'false']);
    if (player.hashMb && engine.offers('Hash') && !given('Hash'))
        options.unshift(['Hash', String(player.hashMb)]);
    const answers = await engine.configure(options);
    for (const answer of answers) warnings.add(`${player.label}: the engine answered the options ` +
                                               `with "info string ${answer}"`);
    engine.send('ucinewgame');
    await engine.ready();
    return engine;
}

// One game from the opening; white and black are sides. Returns the game's record.
async function playGame(opening, white, black, tc, log, warnings) {
    const chess = new Chess();
    const sans = [];
    const comments = [];
    const lans = [];
    for (const move of opening.lan) {
        const played = playUciMove(chess, move);
        sans.push(played.san);
        lans.push(played.lan);
        comments.push(null);
    }
    if (comments.length) comments[comments.length - 1] = 'opening';
    const players = { w: white, b: black };
    const engines = {};
    const clock = { w: tc.baseMs, b: tc.baseMs };
    let end = null;
    for (const color of ['w', 'b']) {
        try {
            engines[color] = await startEngine(players[color], log, warnings, tc);
        } catch (error) {
            end = lossOf(color, `'s engine did not start: ${error.message}`, 'crash');
            players[color].stats.crashes++;
            break;
        }
    }
    while (!end) {
        end = rulesResult(chess);
        if (end) break;
        const color = chess.turn();
        const engine = engines[color];
        const player = players[color];
        const answer = await engine.play({ lans, sans, clock, color, tc });
        const info = finalInfo(answer.infos);
        if (info && info.time > 0) {
            player.stats.searches++;
            player.stats.nodes += info.nodes;
            player.stats.timeMs += info.time;
            if (info.nps !== undefined) {
                player.stats.npsSum += info.nps;
                player.stats.npsCount++;
            }
        }
        if (answer.outcome === 'exit') {
            player.stats.crashes++;
            end = lossOf(color, `'s engine died: ${engine.exitText()}`, 'crash');
            break;
        }
        if (answer.outcome === 'timeout' || answer.elapsedMs > clock[color]) {
            player.stats.timeLosses++;
            clock[color] -= answer.elapsedMs;
            end = lossOf(color, ' loses on time', 'time forfeit');
            break;
        }
        clock[color] += tc.incrementMs - answer.elapsedMs;
        // What an xboard engine may say instead of a move: a resignation loses; a result claimed
        // in a game the rules go on with, and an error in answer to a legal move, are against
        // the rules and count with the illegal moves.
        if (answer.outcome === 'resign') {
            end = lossOf(color, ' resigns', 'resignation');
            break;
        }
        if (answer.outcome === 'claim' || answer.outcome === 'refused') {
            player.stats.illegal++;
            end = answer.outcome === 'claim'
                ? lossOf(color, ` claims "${answer.line}" in a game that goes on`, 'false claim')
                : lossOf(color, ` refuses a legal move: "${answer.line}"`, 'refused move');
            break;
        }
        const played = (player.protocol === 'xboard' ? playXboardMove : playUciMove)(chess, answer.move);
        if (!played) {
            player.stats.illegal++;
            end = lossOf(color, ` plays an illegal move "${answer.move}"`, 'illegal move');
            break;
        }
        sans.push(played.san);
        lans.push(played.lan);
        comments.push(moveComment(answer.infos, answer.elapsedMs));
    }
    await Promise.all(Object.values(engines).map((engine) => engine.quit()));
    return { ...end, sans, comments, plies: sans.length, clock };
}

function pgnTermination(kind) {
    if (kind === 'time forfeit') return 'time forfeit';
    if (['illegal move', 'false claim', 'refused move'].includes(kind)) return 'rules infraction';
    if (kind === 'crash') return 'abandoned';
    return 'normal';
}

// The game in PGN: the seven tags and the clock, the opening's source, the moves with their
// comments wrapped at 80 columns, and why it ended.
function pgnText(game) {
    const date = new Date().toISOString().slice(0, 10).replace(/-/g, '.');
    const quote = (text) => String(text).replace(/\\/g, '\\\\').replace(/"/g, '\\"');
    const tags = [
        ['Event', game.event], ['Site', os.hostname()], ['Date', date], ['Round', game.round],
        ['White', game.white], ['Black', game.black], ['Result', game.result],
        ['TimeControl', game.timeControl], ['Termination', pgnTermination(game.kind)],
        ['PlyCount', game.plies], ['OpeningSource', game.openingSource],
    ];
    // The reason joins the last move's comment: some PGN readers refuse two comments in a row.
    const comments = game.comments.slice();
    const reason = game.reason.replace(/[{}]/g, '');
    const last = comments.length - 1;
    if (last >= 0 && comments[last]) comments[last] += `, ${reason}`;
    const tokens = [];
    game.sans.forEach((san, i) => {
        if (i % 2 === 0) tokens.push(`${i / 2 + 1}.`);
        tokens.push(san);
        if (comments[i]) tokens.push(`{${comments[i]}}`);
    });
    if (last < 0 || !comments[last]) tokens.push(`{${reason}}`);
    tokens.push(game.result);
    const lines = [];
    let line = '';
    for (const token of tokens) {
        if (line && line.length + 1 + token.length > 80) {
            lines.push(line);
            line = token;
        } else {
            line = line ? `${line} ${token}` : token;
        }
    }
    lines.push(line);
    return tags.map(([name, value]) => `[${name} "${quote(value)}"]`).join('\n') + '\n\n' +
           lines.join('\n') + '\n\n';
}

function percent(part, whole) {
    return whole ? `${(100 * part / whole).toFixed(1)}%` : 'n/a';
}

function npsText(stats) {
    if (!stats.searches) return 'no search reported nodes and time';
    const weighted = Math.round(stats.nodes * 1000 / stats.timeMs);
    const mean = stats.npsCount ? Math.round(stats.npsSum / stats.npsCount) : 0;
    return `${weighted} nps (nodes / time over ${stats.searches} searches; mean of the final nps ` +
           `lines ${mean})`;
}

function summary(settings, first, second, kinds, warnings) {
    const s = first.stats;
    const result = eloDifference(s.wins, s.draws, s.losses);
    const games = s.wins + s.draws + s.losses;
    const lines = [
        `match: "${first.label}" against "${second.label}", ${games} games at ${settings.tc.text} s`,
        `  engines: ${first.program}${first.program === second.program ? ' (both)' : ` and ${second.program}`}`,
        `  "${first.label}": ${s.wins} wins, ${s.draws} draws, ${s.losses} losses; ` +
            `score ${(s.wins + s.draws / 2).toFixed(1)}/${games} (${percent(s.wins + s.draws / 2, games)})`,
        `  Elo difference: ${eloText(result)} (95%)`,
        `  losses on time: "${first.label}" ${s.timeLosses}, "${second.label}" ${second.stats.timeLosses}`,
        `  illegal moves: "${first.label}" ${s.illegal}, "${second.label}" ${second.stats.illegal}`,
        `  crashes: "${first.label}" ${s.crashes}, "${second.label}" ${second.stats.crashes}`,
        `  ends: ${Object.entries(kinds).map(([kind, n]) => `${kind} ${n}`).join(', ')}`,
        `  speed "${first.label}": ${npsText(first.stats)}`,
        `  speed "${second.label}": ${npsText(second.stats)}`,
    ];
    for (const warning of warnings) lines.push(`  warning: ${warning}`);
    return lines.join('\n');
}

// The records of a run: the log of every line sent to and read from the engines, each with its
// game number (and, stamped, the milliseconds since that game began, for the study of a loss on
// time), and the PGN file, started empty. The caller sets game and gameStart as games begin.
function openRecords(settings, stamped) {
    const stream = settings.log ? fs.createWriteStream(settings.log) : null;
    const records = {
        game: 0,
        gameStart: 0,
        log: null,
        close: () => (stream ? new Promise((resolve) => stream.end(resolve)) : Promise.resolve()),
    };
    if (stream) {
        records.log = (direction, line) => stream.write(stamped
            ? `${records.game} ${Date.now() - records.gameStart} ${direction} ${line}\n`
            : `${records.game} ${direction} ${line}\n`);
    }
    if (settings.pgn) {
        fs.mkdirSync(path.dirname(path.resolve(settings.pgn)), { recursive: true });
        fs.writeFileSync(settings.pgn, '');
    }
    return records;
}

async function main() {
    const settings = parseArguments(process.argv.slice(2));
    const root = path.resolve(__dirname, '../..');
    if (!settings.openings.length) {
        const folder = path.join(root, 'book/games');
        settings.openings = fs.readdirSync(folder).filter((f) => f.endsWith('.pgn')).sort()
            .map((f) => path.join(folder, f));
    }
    const first = side(settings.engine, settings.first);
    const second = side(settings.engine2 || settings.engine, settings.second);
    if (first.label === second.label) {
        first.label += ' (first)';
        second.label += ' (second)';
    }
    // A program that does not start at all is a mistake in the command, not a game lost.
    for (const program of new Set([first.program, second.program])) {
        const engine = new UciEngine(program, ['uci'], null);
        try {
            await engine.start();
        } catch (error) {
            engine.kill();
            fail(error.message);
        }
        await engine.quit();
    }
    const openingCount = Math.ceil(settings.games / 2);
    const openings = pickOpenings(readOpenings(settings.openings, settings.plies), openingCount,
                                  settings.seed);
    const records = openRecords(settings, false);
    const warnings = new Set();
    const kinds = {};
    console.log(`${settings.games} games, "${first.label}" against "${second.label}" at ` +
                `${settings.tc.text} s, ${openingCount} openings of ${settings.plies} plies ` +
                `(seed ${settings.seed})`);
    for (let g = 0; g < settings.games; ++g) {
        records.game = g + 1;
        const opening = openings[Math.floor(g / 2)];
        const firstIsWhite = g % 2 === 0;
        const [white, black] = firstIsWhite ? [first, second] : [second, first];
        const game = await playGame(opening, white, black, settings.tc, records.log, warnings);
        const firstScore = game.result === '1/2-1/2' ? 0.5
            : (game.result === '1-0') === firstIsWhite ? 1 : 0;
        if (firstScore === 1) { first.stats.wins++; second.stats.losses++; }
        else if (firstScore === 0) { first.stats.losses++; second.stats.wins++; }
        else { first.stats.draws++; second.stats.draws++; }
        kinds[game.kind] = (kinds[game.kind] || 0) + 1;
        const s = first.stats;
        console.log(`game ${g + 1}/${settings.games}: "${white.label}" - "${black.label}" ` +
                    `${game.result} (${game.reason}), ${game.plies} plies; clocks left ` +
                    `${(game.clock.w / 1000).toFixed(2)} / ${(game.clock.b / 1000).toFixed(2)} s; ` +
                    `"${first.label}" ${s.wins}-${s.draws}-${s.losses}`);
        if (settings.pgn) {
            fs.appendFileSync(settings.pgn, pgnText({
                ...game, event: `${first.label} vs ${second.label}`, round: g + 1,
                white: `${path.basename(white.program)} ${white.label}`,
                black: `${path.basename(black.program)} ${black.label}`,
                timeControl: settings.tc.text, openingSource: path.relative(root, opening.source)
                    .split(path.sep).join('/'),
            }));
        }
    }
    await records.close();
    console.log(summary(settings, first, second, kinds, warnings));
    if (settings.pgn) console.log(`  games in ${settings.pgn}`);
}

if (require.main === module) {
    main().catch((error) => {
        console.error(error.stack || String(error));
        process.exit(1);
    });
}

module.exports = { openRecords, parseTimeControl, rulesResult, playUciMove, playXboardMove, pgnText,
                   moveComment, side, playGame, percent };
