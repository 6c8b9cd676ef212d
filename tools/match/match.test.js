// The match runner's pure parts: the Elo formula and the rating fit, the reading of PGN openings,
// the referee's judgement of positions, the xboard driver against a scripted engine, and the
// gauntlet's opponents and table. make match-test runs them, as CI does (chess.js on NODE_PATH,
// installed as tools/match/match.sh installs it):
//   NODE_PATH=build/match-node/node_modules node --test tools/match/
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { Chess } = require('chess.js');
const { eloFromScore, eloDifference, eloText, ratingFit, ratingText, Z95 } = require('./elo');
const { splitGames, sanMoves, openingOf, pickOpenings } = require('./openings');
const { parseTimeControl, rulesResult, playUciMove, playXboardMove, moveComment } = require('./match');
const { parseInfo } = require('./uciEngine');
const { XboardEngine, parseFeatures, announcedMove, parseThinking, refuses, levelCommand } =
    require('./xboardEngine');
const { parseOpponent, packagesOf } = require('./opponents');

test('Elo from a score follows the logistic curve', () => {
    const cases = [
        [0.5, 0], [0.75, 190.85], [0.25, -190.85], [0.64, 99.95], [10 / 11, 400], [0.99, 798.25],
    ];
    for (const [score, elo] of cases)
        assert.ok(Math.abs(eloFromScore(score) - elo) < 0.05, `score ${score}: ${eloFromScore(score)}`);
    assert.equal(eloFromScore(0), -Infinity);
    assert.equal(eloFromScore(1), Infinity);
});

test('Elo difference and its 95% margin from wins, draws and losses', () => {
    // Expected values worked out by hand from the trinomial variance:
    // 60-20-20: score 0.7, variance (60*.09 + 20*.04 + 20*.49)/100 = 0.16, error 0.04,
    // interval 0.62160..0.77840, Elo 86.22..218.25, so 147.2 +- 66.0.
    const cases = [
        { wdl: [60, 20, 20], score: 0.7, elo: 147.19, margin: 66.01 },
        // Symmetric: the margin is the same, the sign turns.
        { wdl: [20, 20, 60], score: 0.3, elo: -147.19, margin: 66.01 },
        // A hundredth of the games: the score's error ten times larger, and the logistic curve
        // steeper towards its ends widens the Elo margin further.
        { wdl: [6, 2, 2], score: 0.7, elo: 147.19, margin: 268.72 },
        { wdl: [600, 200, 200], score: 0.7, elo: 147.19, margin: 20.54 },
        // Even: variance (10*.25 + 10*.25)/30 = 1/6; error sqrt(1/180) = 0.07454.
        { wdl: [10, 10, 10], score: 0.5, elo: 0, margin: 104.56 },
        // Draws only: no spread at all, so no margin.
        { wdl: [0, 8, 0], score: 0.5, elo: 0, margin: 0 },
    ];
    for (const { wdl, score, elo, margin } of cases) {
        const result = eloDifference(...wdl);
        assert.equal(result.games, wdl[0] + wdl[1] + wdl[2]);
        assert.ok(Math.abs(result.score - score) < 1e-12, `${wdl}: score ${result.score}`);
        assert.ok(Math.abs(result.elo - elo) < 0.05, `${wdl}: elo ${result.elo}`);
        assert.ok(Math.abs(result.margin - margin) < 0.05, `${wdl}: margin ${result.margin}`);
    }
});

test('Elo margins at the edges and the printed form', () => {
    const cases = [
        { wdl: [4, 0, 0], text: '+inf +- inf' },
        { wdl: [0, 0, 3], text: '-inf +- inf' },
        // 3 wins, 1 loss: the interval of the score reaches 1, so the margin is unbounded.
        { wdl: [3, 0, 1], text: '+190.8 +- inf' },
        { wdl: [0, 0, 0], text: 'n/a +- n/a' },
        { wdl: [60, 20, 20], text: '+147.2 +- 66.0' }, { wdl: [10, 10, 10], text: '+0.0 +- 104.6' },
    ];
    for (const { wdl, text } of cases) assert.equal(eloText(eloDifference(...wdl)), text, `${wdl}`);
});

test('PGN files split into games, CR LF and glued move numbers included', () => {
    const text = '[Event "a"]\r\n[Result "1-0"]\r\n\r\n1.e4 e5 2.Nf3 Nc6 1-0\r\n\r\n' +
                 '[Event "b"]\n[FEN "8/8/8/8/8/8/8/K6k w - - 0 1"]\n\n1. Ka2 *\n\n' +
                 '[Event "c"]\n\n1/2-1/2\n';
    const games = splitGames(text);
    assert.deepEqual(games.map((g) => g.tags.Event), ['a', 'b', 'c']);
    assert.deepEqual(sanMoves(games[0].movetext), ['e4', 'e5', 'Nf3', 'Nc6']);
    assert.deepEqual(sanMoves(games[2].movetext), []);
});

test('movetext loses numbers, comments, variations, NAGs and marks', () => {
    const cases = [
        ['1. e4 e5 2. Nf3', ['e4', 'e5', 'Nf3']],
        ['1.d4 Nf6 2.c4 e6 3.Nc3 Bb4 0-1', ['d4', 'Nf6', 'c4', 'e6', 'Nc3', 'Bb4']],
        ['1. e4 {best by test} c5 (1... e5 2. Nf3 (2. f4 exf4)) 2. Nf3 $1 d6!? *',
         ['e4', 'c5', 'Nf3', 'd6']],
        ['12...Qxd5+ 13.Kg1 ; a note\n Rd8# 1/2-1/2', ['Qxd5+', 'Kg1', 'Rd8#']],
    ];
    for (const [movetext, moves] of cases) assert.deepEqual(sanMoves(movetext), moves, movetext);
});

test('an opening is the first plies of a standard game, or nothing', () => {
    const game = (movetext, tags = {}) => ({ tags, movetext });
    const ruy = openingOf(game('1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7'), 8);
    assert.deepEqual(ruy.lan, ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1b5', 'a7a6', 'b5a4', 'g8f6']);
    assert.equal(ruy.balance, 0);
    // Black has taken a pawn and a knight with the recapture still to come.
    const taken = openingOf(game('1.d4 d5 2.c4 dxc4 3.Nc3 e5 4.Nf3 exd4 5.Nxd4'), 8);
    assert.equal(taken.balance, -2);
    const refused = [
        ['a short game', game('1.e4 e5 2.Qh5 Nc6 1-0')],
        ['an illegal move', game('1.e4 e5 2.Ke3 Nc6 3.Nf3 Nf6 4.Bc4 Bc5')],
        ['a set-up position', game('1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6', { SetUp: '1', FEN: 'x' })],
        ['a variant', game('1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6', { Variant: 'chess960' })],
        ['a mate within the plies', game('1.f3 e5 2.g4 Qh4#')],
    ];
    for (const [what, g] of refused) assert.equal(openingOf(g, what.includes('mate') ? 4 : 8), null, what);
});

test('the openings picked depend on the seed only, without repeats', () => {
    const openings = Array.from({ length: 50 }, (_, i) => ({ id: i }));
    const a = pickOpenings(openings, 20, 7).map((o) => o.id);
    assert.deepEqual(pickOpenings(openings, 20, 7).map((o) => o.id), a);
    assert.notDeepEqual(pickOpenings(openings, 20, 8).map((o) => o.id), a);
    assert.equal(new Set(a).size, 20);
    assert.throws(() => pickOpenings(openings, 51, 1), /51 openings wanted, 50/);
});

test('the referee ends games by the rules only', () => {
    const cases = [
        ['rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3', '0-1', 'checkmate'],
        ['7k/5Q2/6K1/8/8/8/8/8 b - - 0 1', '1/2-1/2', 'stalemate'],
        ['8/8/8/4k3/8/8/2B5/4K3 w - - 0 1', '1/2-1/2', 'insufficient material'],
        ['8/8/8/4k3/8/8/2R5/4K3 w - - 100 80', '1/2-1/2', 'fifty moves'],
        ['8/8/8/4k3/8/8/2R5/4K3 w - - 99 80', null, null],
        ['r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3', null, null],
    ];
    for (const [fen, result, kind] of cases) {
        const end = rulesResult(new Chess(fen));
        assert.equal(end ? end.result : null, result, fen);
        assert.equal(end ? end.kind : null, kind, fen);
    }
    // Threefold: the knights go out and back twice, so the start position stands a third time.
    const chess = new Chess();
    for (const move of ['g1f3', 'g8f6', 'f3g1', 'f6g8', 'g1f3', 'g8f6', 'f3g1']) {
        playUciMove(chess, move);
        assert.equal(rulesResult(chess), null, move);
    }
    playUciMove(chess, 'f6g8');
    assert.equal(rulesResult(chess).kind, 'threefold repetition');
});

test('engine moves are legal UCI coordinates or refused', () => {
    const promotion = '8/4P3/8/8/8/8/k7/4K3 w - - 0 1';
    const cases = [
        [undefined, 'e2e4', 'e4'],
        [undefined, 'e1g1', null], // castling through pieces
        [undefined, 'e2e5', null],
        [undefined, '0000', null],
        [undefined, '(none)', null],
        [undefined, 'E2E4', null],
        [undefined, '', null],
        [promotion, 'e7e8q', 'e8=Q'],
        [promotion, 'e7e8n', 'e8=N'],
        [promotion, 'e7e8', null], // a promotion must name its piece
        ['r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1', 'e1g1', 'O-O'],
        ['r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1', 'e1h1', null], // the king takes its own rook: not UCI
    ];
    for (const [fen, text, san] of cases) {
        const move = playUciMove(new Chess(fen), text);
        assert.equal(move ? move.san : null, san, `${fen || 'start'}: ${text}`);
    }
});

test('time controls and move comments', () => {
    assert.deepEqual(parseTimeControl('10+0.1'), { baseMs: 10000, incrementMs: 100, text: '10+0.1' });
    assert.deepEqual(parseTimeControl('1+0.05'), { baseMs: 1000, incrementMs: 50, text: '1+0.05' });
    assert.deepEqual(parseTimeControl('60'), { baseMs: 60000, incrementMs: 0, text: '60' });
    const infos = [
        parseInfo('info depth 7 seldepth 9 multipv 1 score cp -35 nodes 100 nps 1000 time 100 pv e2e4'),
        parseInfo('info depth 8 currmove e2e4 currmovenumber 1'),
    ];
    assert.equal(moveComment(infos, 1234), '-0.35/7 1.23s');
    assert.equal(moveComment([parseInfo('info depth 12 score mate -3 pv a1a2')], 50), '-M3/12 0.05s');
    assert.equal(moveComment([], 50), '0.05s');
});

test('info lines: the numbers, the score with its bound, the pv and strings', () => {
    assert.deepEqual(
        parseInfo('info depth 9 seldepth 14 multipv 1 score cp 27 lowerbound nodes 5120 nps 2048000 ' +
                  'hashfull 12 time 2 pv e2e4 e7e5'),
        { depth: 9, seldepth: 14, multipv: 1, score: { unit: 'cp', value: 27, bound: 'lowerbound' },
          nodes: 5120, nps: 2048000, hashfull: 12, time: 2, pv: ['e2e4', 'e7e5'] });
    assert.deepEqual(parseInfo('info string opzione sconosciuta: "Threads"'),
                     { string: 'opzione sconosciuta: "Threads"' });
    assert.deepEqual(parseInfo('info depth 0 score mate 0'), { depth: 0, score: { unit: 'mate', value: 0 } });
    // The page reads its analysis lines with the same reader: the move being searched marks a
    // progress line, and a score that is not a number is no score.
    const cases = [
        ['info depth 8 currmove e2e4 currmovenumber 1', { depth: 8, currmove: 'e2e4', currmovenumber: 1 }],
        ['info multipv 2 depth 3 score mate -2 upperbound pv e7e5 d1h5',
         { multipv: 2, depth: 3, score: { unit: 'mate', value: -2, bound: 'upperbound' }, pv: ['e7e5', 'd1h5'] }],
        ['info depth 4 score cp x nodes 7 pv g1f3', { depth: 4, nodes: 7, pv: ['g1f3'] }],
        ['info depth x seldepth 6 pv', { seldepth: 6, pv: [] }],
        ['  info nps 10 string pv e2e4  ', { nps: 10, string: 'pv e2e4' }],
    ];
    for (const [line, info] of cases) assert.deepEqual(parseInfo(line), info, line);
});

test('the PGN written reads back in chess.js with its moves and result', () => {
    const { pgnText } = require('./match');
    const game = (sans, comments, result, reason, kind) => ({
        sans, comments, result, reason, kind, plies: sans.length, event: 'a vs b', round: 3,
        white: 'falconte Threads=2', black: 'falconte Threads=1', timeControl: '10+0.1',
        openingSource: 'book/games/x.pgn#7',
    });
    const mate = ['f3', 'e5', 'g4', 'Qh4#'];
    const cases = [
        // The reason joins the mating move's comment.
        [game(mate, [null, 'opening', '-0.50/3 0.10s', '+M1/1 0.01s'], '0-1', 'Black mates',
              'checkmate'), mate, 'normal'],
        // No engine move: the reason stands alone after the opening.
        [game(['e4', 'e5'], [null, 'opening'], '0-1', 'White\'s engine died: exited with code 1',
              'crash'), ['e4', 'e5'], 'abandoned'],
        [game(['e4'], [null], '1-0', 'Black loses on time', 'time forfeit'), ['e4'], 'time forfeit'],
        [game([], [], '1-0', 'Black plays an illegal move "{x}"', 'illegal move'), [],
         'rules infraction'],
    ];
    for (const [record, moves, termination] of cases) {
        const text = pgnText(record);
        const chess = new Chess();
        chess.loadPgn(text);
        assert.deepEqual(chess.history(), moves, text);
        const headers = chess.getHeaders();
        assert.equal(headers.Result, record.result, text);
        assert.equal(headers.Termination, termination, text);
        assert.equal(headers.Black, 'falconte Threads=1', text);
        assert.equal(headers.PlyCount, String(moves.length), text);
        assert.ok(text.split('\n').every((line) => line.length <= 80 || line.startsWith('[')), text);
        assert.ok(text.includes(record.reason.replace(/[{}]/g, '')), text);
    }
    // Quotes and backslashes in a tag are escaped as PGN asks (chess.js itself reads no escapes).
    const quoted = pgnText({ ...cases[0][0], white: 'a "b" \\c' });
    assert.ok(quoted.includes('[White "a \\"b\\" \\\\c"]'), quoted);
});

test('the time-to-depth positions are those of search/bench.cpp, as legal FENs', () => {
    const fs = require('node:fs');
    const path = require('node:path');
    const { validateFen } = require('chess.js');
    const { benchFens } = require('./timeToDepth');
    const source = fs.readFileSync(path.join(__dirname, '../../search/bench.cpp'), 'utf8');
    const fens = benchFens(source);
    const entries = source.slice(source.indexOf('benchPositions[]')).split('\n};')[0]
        .split('\n').filter((line) => /^\s*(\{"|INITIAL_POSITION)/.test(line));
    assert.equal(fens.length, entries.length);
    assert.equal(fens[0], new Chess().fen());
    for (const fen of fens) assert.ok(validateFen(fen).ok, fen);
    assert.ok(fens.includes('r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 1'));

    const table = (body) => `const PositionText benchPositions[] = {\n${body}\n};\n`;
    assert.deepEqual(benchFens(table('    {"8/8/8/8/8/8/8/K6k", \'b\', "", "-"},  // bare kings')),
                     ['8/8/8/8/8/8/8/K6k b - - 0 1']);
    // An entry in a form the reader does not know must not be dropped silently.
    assert.throws(() => benchFens(table('    INITIAL_POSITION,\n    makePosition("8/8/8/8"),')),
                  /read 1 of 2/);
    assert.throws(() => benchFens('int x;'), /no benchPositions/);
});

test('the runner judges flag falls, illegal moves and crashes as losses, and rules ends', async () => {
    const path = require('node:path');
    const { side, playGame } = require('./match');
    const script = path.join(__dirname, 'scriptedEngine.js');
    const engine = (mode) => side(process.execPath, [['Threads', '1']], [script, mode]);
    const opening = { lan: ['e2e4', 'e7e5'] };
    const short = { baseMs: 300, incrementMs: 0 };
    const long = { baseMs: 60000, incrementMs: 0 };
    const rulesKinds = ['checkmate', 'stalemate', 'threefold repetition', 'fifty moves',
                        'insufficient material'];
    const cases = [
        // white, black, clock, result, kind, the stats that count it
        ['first', 'slow', short, '1-0', 'time forfeit', 'timeLosses'],
        ['deaf', 'first', short, '0-1', 'time forfeit', 'timeLosses'],
        ['illegal', 'first', short, '0-1', 'illegal move', 'illegal'],
        ['first', 'crash', short, '1-0', 'crash', 'crashes'],
        ['first', 'first', long, null, null, null],
    ];
    for (const [whiteMode, blackMode, tc, result, kind, counted] of cases) {
        const white = engine(whiteMode);
        const black = engine(blackMode);
        const warnings = new Set();
        const game = await playGame(opening, white, black, tc, null, warnings);
        const what = `${whiteMode} - ${blackMode}: ${game.result} ${game.reason}`;
        assert.deepEqual(game.sans.slice(0, 2), ['e4', 'e5'], what);
        if (result) {
            assert.equal(game.result, result, what);
            assert.equal(game.kind, kind, what);
            const loser = result === '1-0' ? black : white;
            assert.equal(loser.stats[counted], 1, what);
        } else {
            // Both play the first legal move at once: the game runs to an end of the rules, which
            // the referee's own replay of the moves confirms, and nobody's clock runs out.
            assert.ok(rulesKinds.includes(game.kind), what);
            const replay = new Chess();
            for (const san of game.sans) replay.move(san);
            assert.ok(replay.isGameOver(), what);
            assert.ok(game.clock.w > 0 && game.clock.b > 0, what);
            assert.ok(white.stats.searches > 0 && white.stats.nodes === 2000 * white.stats.searches, what);
        }
        assert.deepEqual([...warnings], [], what);
    }
});

test('options the engine does not offer, or refuses, become warnings', async () => {
    const path = require('node:path');
    const { side, playGame } = require('./match');
    const script = path.join(__dirname, 'scriptedEngine.js');
    const white = side(process.execPath, [['Hash', '64']], [script, 'illegal']);
    const black = side(process.execPath, [], [script, 'first']);
    const warnings = new Set();
    await playGame({ lan: [] }, white, black, { baseMs: 1000, incrementMs: 0 }, null, warnings);
    assert.deepEqual([...warnings], [
        'Hash=64: scripted illegal does not offer the option Hash; it was sent all the same',
        'Hash=64: the engine answered the options with "info string unknown option Hash"',
    ]);
});

test('a rating fitted to games against rated opponents, with its 95% interval', () => {
    // Expected values worked out by hand. One opponent: the fit is the opponent's rating plus the
    // Elo of the score. 5/10: the interval's ends have 10 * KL(0.5 || E) = 3.841 / 2, so
    // 4E(1 - E) = e^-0.38415, E = 0.21761, Elo -222.3 (and symmetric).
    // n games all won against r: the lower end has n ln E = -1.9207, E = e^(-1.9207 / n).
    const CHI = Z95 * Z95;
    const allWon = (r, n) => r + eloFromScore(Math.exp(-CHI / 2 / n));
    const cases = [
        { what: 'even against one', results: [[1800, 10, 5]], rating: 1800, low: 1577.7, high: 2022.3 },
        { what: '7.5/10', results: [[2000, 10, 7.5]], rating: 2190.85 },
        // Even against two opponents 300 apart, or 8/10 against the weaker and 2/10 against the
        // stronger: halfway between them, by symmetry, and the interval inside theirs.
        { what: 'even against two', results: [[1600, 10, 5], [1900, 10, 5]], rating: 1750 },
        { what: 'two that bracket', results: [[1500, 10, 8], [2000, 10, 2]], rating: 1750,
          within: [1500, 2000] },
        { what: 'all won', results: [[1800, 4, 4]], rating: Infinity, low: allWon(1800, 4), high: Infinity },
        { what: 'all lost', results: [[1800, 4, 0]], rating: -Infinity, low: -Infinity,
          high: 1800 - (allWon(1800, 4) - 1800) },
        // The unrated opponent's games are left out.
        { what: 'one unrated', results: [[null, 6, 6], [1800, 10, 5]], rating: 1800, low: 1577.7 },
    ];
    const near = (a, b) => (Number.isFinite(b) ? Math.abs(a - b) < 0.1 : a === b);
    for (const { what, results, rating, low, high, within } of cases) {
        const fit = ratingFit(results.map(([r, games, score]) => ({ rating: r, games, score })));
        assert.ok(near(fit.rating, rating), `${what}: ${fit.rating}`);
        if (low !== undefined) assert.ok(near(fit.low, low), `${what}: low ${fit.low}`);
        if (high !== undefined) assert.ok(near(fit.high, high), `${what}: high ${fit.high}`);
        assert.ok(fit.low <= fit.rating && fit.rating <= fit.high, what);
        if (within) assert.ok(fit.low > within[0] && fit.high < within[1], `${what}: ${fit.low}..${fit.high}`);
    }
    const bracket = ratingFit([{ rating: 1600, games: 10, score: 6 }, { rating: 1900, games: 10, score: 3 }]);
    assert.ok(bracket.rating > 1600 && bracket.rating < 1900, `${bracket.rating}`);
    // Ten times the games: the interval about three times narrower.
    const many = ratingFit([{ rating: 1800, games: 100, score: 50 }]);
    assert.ok(Math.abs((many.high - many.low) * Math.sqrt(10) - (2022.3 - 1577.7)) < 15,
              `${many.low}..${many.high}`);
    assert.equal(ratingFit([{ rating: null, games: 4, score: 2 }, { rating: 1800, games: 0, score: 0 }]), null);
    assert.equal(ratingText(ratingFit([{ rating: 1800, games: 10, score: 5 }])), '1800 (95%: 1578 to 2022)');
    assert.equal(ratingText(ratingFit([{ rating: 1800, games: 4, score: 4 }])),
                 'above 1884 (95%; no game lost or drawn)');
    assert.equal(ratingText(null), 'n/a');
});

test('opponents from the command line', () => {
    const cases = [
        ['fairymax', { program: '/usr/games/fairymax', protocol: 'xboard', options: [], rating: null,
                       label: 'fairymax', package: 'fairymax' }],
        ['stockfish:UCI_LimitStrength=true,UCI_Elo=1800@1800',
         { program: '/usr/games/stockfish', protocol: 'uci', rating: 1800, package: 'stockfish',
           options: [['UCI_LimitStrength', 'true'], ['UCI_Elo', '1800']],
           label: 'stockfish:UCI_LimitStrength=true,UCI_Elo=1800' }],
        ['Toga2@2100.5', { program: '/usr/games/toga2', rating: 2100.5, options: [] }],
        ['falconte:UCI_LimitStrength=true,UCI_Elo=1000',
         { program: 'build/falconte', protocol: 'uci', package: null,
           options: [['UCI_LimitStrength', 'true'], ['UCI_Elo', '1000']] }],
        ['xboard:/opt/crafty/crafty', { program: '/opt/crafty/crafty', protocol: 'xboard', package: null,
                                        options: [], label: 'xboard:/opt/crafty/crafty' }],
        ['uci:./engines/e1:Hash=64,Style=a=b@-50',
         { program: './engines/e1', protocol: 'uci', options: [['Hash', '64'], ['Style', 'a=b']], rating: -50 }],
    ];
    for (const [text, expected] of cases) {
        const opponent = parseOpponent(text, 'build/falconte');
        for (const [field, value] of Object.entries(expected))
            assert.deepEqual(opponent[field], value, `${text}: ${field}`);
    }
    // How each engine is started and set up, with a hash of 64 MB.
    const setups = [
        ['falconte', ['uci'], []],
        ['phalanx', ['-b-', '-l-'], []],
        ['gnuchess', ['--xboard', '--memory=64'], ['book off']],
        ['hoichess', ['-x'], ['book close', 'hash size 64M']],
        ['stockfish', [], []],
    ];
    for (const [text, args, commands] of setups) {
        const opponent = parseOpponent(text, 'build/falconte');
        assert.deepEqual(opponent.args(64), args, text);
        assert.deepEqual(opponent.commands(64), commands, text);
    }
    const wrong = [
        ['crafty', /no engine "crafty"/],
        ['/usr/games/crafty', /uci:\/usr\/games\/crafty or xboard:/],
        ['stockfish:Hash', /NAME=VALUE, not "Hash"/],
        ['stockfish:Hash=1,', /NAME=VALUE, not ""/],
        ['stockfish@strong', /a rating is "@" and a number/],
    ];
    for (const [text, message] of wrong) assert.throws(() => parseOpponent(text, 'f'), message, text);
    assert.deepEqual(packagesOf(['stockfish', 'fairymax', 'stockfish:UCI_Elo=1500', 'falconte',
                                 'xboard:/x', 'gnuchess'].map((s) => parseOpponent(s, 'f'))),
                     ['stockfish', 'fairymax', 'gnuchess']);
});

test('xboard lines: features, moves in their forms, thinking, the clock', () => {
    assert.deepEqual(parseFeatures('feature myname="Fairy-Max 5.0b" memory=1 option="Resign -check 0" done=0'),
                     [['myname', 'Fairy-Max 5.0b'], ['memory', '1'], ['option', 'Resign -check 0'], ['done', '0']]);
    const moves = [
        ['move e2e4', 'e2e4'], ['move Nf3', 'Nf3'], ['My move is: e7e5', 'e7e5'],
        ['My move is : d7d5', 'd7d5'], ['12. ... Qxd5+', 'Qxd5+'], ['1. e2e4', null],
        ['Illegal move: e2e4', null], ['resign', null], [' 6     13        9     153722 d7d5 b1c3', null],
    ];
    for (const [line, move] of moves) assert.equal(announcedMove(line), move, line);
    const thinking = [
        [' 6     13        9     153722 d7d5 b1c3 g8f6',
         { depth: 6, score: { unit: 'cp', value: 13 }, time: 90, nodes: 153722, nps: 1708022,
           pv: ['d7d5', 'b1c3', 'g8f6'] }],
        ['5 +11 0 7917 Nc6', { depth: 5, score: { unit: 'cp', value: 11 }, time: 0, nodes: 7917, pv: ['Nc6'] }],
        ['move e2e4', null], ['tellics whisper depth=8; eval=-0.51', null],
    ];
    for (const [line, info] of thinking) assert.deepEqual(parseThinking(line), info, line);
    // Which error lines refuse the moves given (here e2e4 and e7e5).
    const errors = [
        ['Illegal move: e7e5', true], ['Illegal move (king in check): e2e4', true],
        ['Error (unknown command): usermove e7e5', true], ['Illegal move', true],
        ['Illegal move: otim', false], ['Error (unknown command): random', false],
        ['Error (command not legal now): e2e4x', false], ['move e7e5', false],
        ['Invalid move: e7e5', true], ['Invalid move: ', false],
    ];
    for (const [line, refused] of errors) assert.equal(refuses(line, ['e2e4', 'e7e5']), refused, line);
    const levels = [
        [{ baseMs: 5000, incrementMs: 50 }, 'level 0 0:05 0.05'],
        [{ baseMs: 60000, incrementMs: 0 }, 'level 0 1 0'],
        [{ baseMs: 90000, incrementMs: 1000 }, 'level 0 1:30 1'],
        [{ baseMs: 2500, incrementMs: 100 }, 'level 0 0:02 0.1'],
        [{ baseMs: 600000, incrementMs: 100 }, 'level 0 10 0.1'],
    ];
    for (const [tc, text] of levels) assert.equal(levelCommand(tc), text);
});

test('xboard moves in coordinates or SAN, or refused', () => {
    const promotion = '8/4P3/8/8/8/8/k7/4K3 w - - 0 1';
    const castling = 'r3k3/8/8/8/8/8/8/4K2R w Kq - 0 1';
    const cases = [
        [undefined, 'e2e4', 'e4'], [undefined, 'e2-e4', 'e4'], [undefined, 'Nf3', 'Nf3'],
        [undefined, 'Ng1f3', 'Nf3'], [undefined, 'e4', 'e4'], [undefined, 'e2e5', null],
        [undefined, 'Nf4', null], [undefined, '@@@@', null], [undefined, '', null],
        [promotion, 'e7e8q', 'e8=Q'], [promotion, 'e7e8=N', 'e8=N'], [promotion, 'e8=Q+', 'e8=Q'], // a check mark where there is none does no harm
        [promotion, 'e7e8', null],
        [castling, 'e1g1', 'O-O'], [castling, 'O-O', 'O-O'], [castling, '0-0', 'O-O'],
        [castling, 'O-O-O', null],
    ];
    for (const [fen, text, san] of cases) {
        const move = playXboardMove(new Chess(fen), text);
        assert.equal(move ? move.san : null, san, `${fen || 'start'}: ${text}`);
    }
});

test('the xboard handshake: done=1 at once, done=0 waited for, protocol 1 after the timeout', async () => {
    const path = require('node:path');
    const script = path.join(__dirname, 'scriptedXboard.js');
    const tc = { baseMs: 5000, incrementMs: 50 };
    const cases = [
        // handshake, the time given to list the features, the least and most time the handshake
        // takes, whether memory and usermove were accepted
        ['plain', 2000, 0, 1500, true, false],
        ['usermove', 2000, 0, 1500, true, true],
        // done=1 comes 1.5 s after done=0, past the 1 s given to list the features.
        ['slow,usermove', 1000, 1450, 3000, true, true],
        ['silent', 300, 280, 1500, false, false],
        // Reads nothing until a line comes after its first 300 ms: the empty lines sent while it
        // is silent wake it long before the 2 s a protocol 1 engine is given.
        ['stall,usermove', 2000, 250, 1500, true, true],
    ];
    for (const [handshake, featuresMs, least, most, memory, usermove] of cases) {
        const sent = [];
        const engine = new XboardEngine(process.execPath, [script, handshake, 'first'],
                                        (direction, line) => { if (direction === '>') sent.push(line); },
                                        { featuresMs });
        try {
            const started = Date.now();
            await engine.start();
            const took = Date.now() - started;
            assert.ok(took >= least && took <= most, `${handshake}: ${took} ms`);
            // The engine's error for a command it does not know is read back after ping; a
            // protocol 1 engine has no ping to wait for.
            const complaints = await engine.newGame({ hashMb: 64, commands: ['book off'], options: [], tc });
            assert.deepEqual(complaints, handshake === 'silent' ? [] : ['Error (unknown command): book off'],
                             handshake);
            assert.equal(sent.includes('memory 64'), memory, handshake);
            assert.equal(sent.includes('accepted usermove'), usermove, handshake);
            assert.deepEqual(sent.slice(sent.indexOf('new')).filter((line) => !/^ping/.test(line)),
                             ['new', 'book off', 'easy', 'post', 'level 0 0:05 0.05', 'force'], handshake);
            await engine.quit();
        } finally {
            // A failed check must not leave the process behind, or the test file never ends.
            engine.kill();
        }
    }
});

test('xboard engines: moves in every form, and what they say instead of a move', async () => {
    const path = require('node:path');
    const { side, playGame } = require('./match');
    // The protocol 1 engine is given 300 ms to list its features, to keep the test short; the
    // others have the usual time, which a process started on a busy machine may need.
    const xboard = (handshake, reply) => side(process.execPath, [['Level', '3']],
                                              [path.join(__dirname, 'scriptedXboard.js'), handshake, reply],
                                              { protocol: 'xboard', hashMb: 16,
                                                featuresMs: handshake === 'silent' ? 300 : undefined });
    const uci = () => side(process.execPath, [], [path.join(__dirname, 'scriptedEngine.js'), 'first']);
    const tc = { baseMs: 2000, incrementMs: 0 };
    const rulesKinds = ['checkmate', 'stalemate', 'threefold repetition', 'fifty moves',
                        'insufficient material'];
    const cases = [
        // the xboard engine's handshake and reply, its colour, the result, how it ended, what counts it
        ['usermove', 'first', 'w', null, null, null],
        ['usermove', 'first', 'b', null, null, null],
        ['silent', 'old', 'w', null, null, null],
        ['silent', 'old', 'b', null, null, null],
        ['slow,usermove', 'sanreply', 'b', null, null, null],
        ['san', 'claimfirst', 'w', null, null, null],
        ['plain', 'illegal', 'w', '0-1', 'illegal move', 'illegal'],
        ['plain', 'refuse', 'b', '1-0', 'refused move', 'illegal'],
        ['plain', 'claim', 'b', '1-0', 'false claim', 'illegal'],
        ['plain', 'crash', 'w', '0-1', 'crash', 'crashes'],
        ['plain', 'hang', 'b', '1-0', 'time forfeit', 'timeLosses'],
        ['plain', 'resign', 'w', '0-1', 'resignation', null],
    ];
    for (const [handshake, reply, color, result, kind, counted] of cases) {
        const engine = xboard(handshake, reply);
        const [white, black] = color === 'w' ? [engine, uci()] : [uci(), engine];
        const warnings = new Set();
        const game = await playGame({ lan: ['e2e4', 'e7e5'] }, white, black, tc, null, warnings);
        const what = `${handshake} ${reply} as ${color}: ${game.result} ${game.reason}`;
        const counts = Object.entries(engine.stats)
            .filter(([field, n]) => ['timeLosses', 'illegal', 'crashes'].includes(field) && n > 0);
        if (result) {
            assert.equal(game.result, result, what);
            assert.equal(game.kind, kind, what);
            assert.deepEqual(counts, counted ? [[counted, 1]] : [], what);
        } else {
            assert.ok(rulesKinds.includes(game.kind), what);
            assert.ok(game.plies > 10, what);
            assert.deepEqual(counts, [], what);
            // Every move of the engine's is in the record with its thinking, or its time alone.
            assert.ok(game.comments.slice(2).every((comment) => /\d\.\d\ds$/.test(comment)), what);
        }
        // The scripted engine offers Level but no hash; the protocol 1 engine offers nothing.
        const expected = handshake === 'silent'
            ? [`Level=3: ${process.execPath} does not offer the option Level; it was sent all the same`,
               `Level=3: ${process.execPath} cannot be given a hash size; it keeps its own`]
            : [];
        assert.deepEqual([...warnings], expected, what);
    }
});

test('the gauntlet table: a row for each opponent and the totals, from Falconte\'s side', () => {
    const { gauntletTable } = require('./gauntlet');
    const stats = (wins, draws, losses, timeLosses = 0, illegal = 0, crashes = 0) =>
        ({ stats: { wins, draws, losses, timeLosses, illegal, crashes } });
    const rows = [
        { opponent: { label: 'fairymax', rating: null }, falconte: stats(3, 1, 0, 0, 0, 1),
          side: stats(0, 1, 3, 1, 0, 0) },
        { opponent: { label: 'stockfish:UCI_LimitStrength=true,UCI_Elo=1800', rating: 1800 },
          falconte: stats(0, 2, 2, 1), side: stats(2, 2, 0, 0, 2, 0) },
    ];
    const lines = gauntletTable(rows, 'falconte');
    const table = lines.slice(1, 5);
    const cells = table.map((line) => line.trim().split(/\s{2,}/));
    assert.deepEqual(cells[0], ['opponent', 'rating', 'games', 'W', 'D', 'L', 'score', 'Elo (95%)',
                                'time', 'illegal', 'crash']);
    assert.deepEqual(cells[1], ['fairymax', '-', '4', '3', '1', '0', '87.5%', '+338.0 +- inf', '0/1', '0/0', '1/0']);
    assert.deepEqual(cells[2].slice(1), ['1800', '4', '0', '2', '2', '25.0%', eloText(eloDifference(0, 2, 2)),
                                         '1/0', '0/2', '0/0']);
    assert.deepEqual(cells[3], ['all', '8', '3', '3', '2', '56.3%', eloText(eloDifference(3, 3, 2)),
                                '1/1', '0/2', '1/0']);
    // The columns line up: each header's right edge is its numbers' right edge.
    const rightEdges = (line) => [...line.matchAll(/\S+(?= {2,}|$)/g)].map((m) => m.index + m[0].length);
    for (const row of table.slice(1, 3)) assert.deepEqual(rightEdges(row).slice(1), rightEdges(table[0]).slice(1));
    assert.match(lines[0], /Elo difference are falconte's/);
});
