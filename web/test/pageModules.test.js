// The page's modules that need no browser, under Node.js: the PGN reader and writer, the checks
// of a FEN, threefold repetition, the analysis's scores, lines and choice of info lines, and the
// clock's text. They are loaded from
// build-web, where make web puts them beside the chess.js they import. The page test in Chromium
// goes through them too, but only by the few paths a game takes; here each case is its own.
'use strict';
const assert = require('node:assert');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test, before } = require('node:test');
const { Chess } = require('chess.js');

const web = path.resolve(process.env.FALCONTE_WEB || path.join(__dirname, '../../build-web'));
const load = (name) => import(pathToFileURL(path.join(web, name)).href);
let pgn, analysis, clock, game;

before(async () => {
    [pgn, analysis, clock, game] = await Promise.all(
        ['pgn.js', 'analysis.js', 'clock.js', 'game.js'].map(load)
    );
});

const SETUP = '4k3/P7/8/8/8/8/8/4K3 w - - 0 1';

test('PGN read: comments, variations, annotations and results skipped; the games of a text', () => {
    const cases = [
        {
            what: 'comments, nested variations, NAGs and marks',
            text:
                '[Event "x"]\n[White "a \\"b\\" c"]\n\n1. e4 {the best} e5 (1... c5 (1... e6) 2. Nf3)' +
                ' 2. Nf3 $1 Nc6!? ; a line comment (not a variation\n3. Bb5 a6 1-0',
            sans: ['e4', 'e5', 'Nf3', 'Nc6', 'Bb5', 'a6'],
            label: 'a "b" c - ?, 1-0',
        },
        { what: 'a mate', text: '1. f3 e5 2. g4 Qh4# 0-1', sans: ['f3', 'e5', 'g4', 'Qh4#'] },
        { what: 'no moves', text: '[Result "*"]\n\n*', sans: [] },
        {
            what: 'a set-up position, Black to move after "1..."',
            text: '[FEN "4k3/8/8/8/8/8/P7/4K3 b - - 0 1"]\n\n1... Kd7 2. a4 Kc6',
            start: '4k3/8/8/8/8/8/P7/4K3 b - - 0 1',
            sans: ['Kd7', 'a4', 'Kc6'],
        },
        {
            what: 'a FEN tag without its counters, as the engine takes it',
            text: '[FEN "4k3/8/8/8/8/8/P7/4K3 b - -"]\n\n1... Kd7',
            start: '4k3/8/8/8/8/8/P7/4K3 b - - 0 1',
            sans: ['Kd7'],
        },
        {
            what: 'a promotion, its move number glued to it',
            text: `[FEN "${SETUP}"]\n\n1.a8=Q+ Ke7`,
            start: SETUP,
            sans: ['a8=Q+', 'Ke7'],
        },
        {
            what: 'castling written with zeros',
            text: '1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. 0-0',
            sans: ['e4', 'e5', 'Nf3', 'Nc6', 'Bc4', 'Bc5', 'O-O'],
        },
    ];
    for (const { what, text, sans, start = game.START_FEN, label } of cases) {
        const read = pgn.readPgn(text);
        assert.strictEqual(read.games.length, 1, what);
        const played = pgn.playGame(read.games[0]);
        assert.deepStrictEqual(
            played.moves.map((m) => m.san),
            sans,
            what
        );
        assert.strictEqual(played.startFen, start, what);
        if (label) assert.strictEqual(pgn.gameLabel(read.games[0]), label, what);
    }
    // Games follow one another after a result, or where tags follow moves.
    const several = pgn.readPgn(
        '[White "A"]\n[Black "B"]\n\n1. e4 1-0\n1. d4 d5 *\n[White "C"]\n1. c4 [Black "D"] 0-1'
    );
    assert.deepStrictEqual(
        several.games.map((g) => [pgn.gameLabel(g), g.tokens]),
        [
            ['A - B, 1-0', ['e4']],
            ['? - ?, *', ['d4', 'd5']],
            ['C - ?, *', ['c4']],
            ['? - D, 0-1', []],
        ]
    );
});

test("PGN refused: what cannot be read or played is named, in the page's words", () => {
    const cases = [
        ['', /il riquadro del PGN è vuoto/],
        ['Buongiorno a tutti', /il testo non sembra un PGN \("Buongiorno" non è una mossa\)/],
        ['1. e4 e5 2. Ke3 Nc6', /"Ke3" non è una mossa legale \(mossa 2 del Bianco\)/],
        ['1. e4 e5 2. Nf3 N', /"N" non è una mossa legale \(mossa 2 del Nero\)/],
        ['1. e4 -- 2. d4', /"--" non è una mossa legale \(mossa 1 del Nero\)/],
        ['1. e4 {cut sh', /un commento aperto con \{ non è chiuso/],
        ['1. e4 (1. d4 d5', /una variante aperta con \( non è chiusa/],
        ['1. e4 e5) 2. Nf3', /una parentesi \) chiude una variante mai aperta/],
        ['[Event "cut', /un'intestazione illeggibile o troncata: "\[Event "cut"/],
        [
            '[FEN "8/8/8 w - - 0 1"]\n\n1. e4',
            /posizione iniziale \(FEN\) non va: la posizione deve/,
        ],
        ['[FEN "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"]\n\n*', /il Nero è sotto scacco/],
    ];
    for (const [text, error] of cases) {
        const read = pgn.readPgn(text);
        const refusal = read.error || pgn.playGame(read.games[0]).error;
        assert.match(refusal || '', error, text);
    }
});

test('FEN checked as the engine checks it: the fault in words, the counters added', () => {
    const cases = [
        ['4k3/8/8/8/8/8/4R3/4K3 w - - 0 1', /il Nero è sotto scacco ma la mossa è al Bianco/],
        ['4k3/4r3/8/8/8/8/8/4K3 b - - 0 1', /il Bianco è sotto scacco ma la mossa è al Nero/],
        ['4k3/8/8/8/8/8/4R3/4K3 b - - 0 1', '4k3/8/8/8/8/8/4R3/4K3 b - - 0 1'],
        ['', /la FEN è vuota/],
        ['  ', /la FEN è vuota/],
        ['4k3/8/8/8/8/8/8/K3K3 w - - 0 1', /più di un re bianco/],
        ['4k2k/8/8/8/8/8/8/4K3 w - - 0 1', /più di un re nero/],
        ['8/8/8/8/8/8/8/4K3 w - - 0 1', /manca il re nero/],
        ['4k3/8/8/8/8/8/8/8 b - - 0 1', /manca il re bianco/],
        ['4k3/8/8/8/8/8/8/4K3 w - -', '4k3/8/8/8/8/8/8/4K3 w - - 0 1'],
        ['4k3/8/8/8/8/8/8/4K3 w - - 7', '4k3/8/8/8/8/8/8/4K3 w - - 7 1'],
        ['4k3/8/8/8/8/8/8/4K3', /la FEN ha 1 campi/],
        ['4k3/8/8/8/8/8/8/4K3 x - - 0 1', /il turno deve essere w/],
        ['4k3/8/8/8/8/8/8/4K3 w KK - 0 1', /un arrocco ripetuto/],
        ['4k3/8/8/8/8/8/8/4K3 w - e4 0 1', /la casella en passant non è valida/],
        ['4k3/8/8/8/8/8/8/4K2P w - - 0 1', /un pedone sulla prima/],
        ['QQQQQQQQ/QQ6/8/8/8/8/8/k3K3 w - - 0 1', /più di nove pezzi uguali/],
        ['4k3/8/8/8/8/8/8/4K3 w - - 0 0', /il numero della mossa/],
    ];
    for (const [text, expected] of cases) {
        const checked = game.checkFen(text);
        if (typeof expected === 'string') assert.deepStrictEqual(checked, { fen: expected }, text);
        else assert.match(checked.error || '', expected, text);
    }
});

test('threefold repetition from the positions the moves keep, as chess.js finds it by replaying', () => {
    const games = [
        '1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 5. Nf3',
        // The kings' walks lose the castling rights: the first position does not come back.
        '1. e4 e5 2. Ke2 Ke7 3. Ke1 Ke8 4. Ke2 Ke7 5. Ke1 Ke8 6. Ke2 Ke7 7. Ke1 Ke8',
        // After a double step the en-passant square counts only where a capture is legal.
        '1. e4 Nf6 2. e5 d5 3. Nf3 Nc6 4. Ng1 Nb8 5. Nf3 Nc6 6. Ng1 Nb8 7. Nf3',
        // The rook's first move loses the right to castle; the halfmove clock starts high.
        '[FEN "4k3/8/8/8/8/8/8/R3K3 w Q - 40 60"]\n\n1. Ra2 Kd8 2. Ra1 Ke8 3. Ra2 Kd8 4. Ra1 Ke8 5. Ra2 Kd8 6. Ra1 Ke8',
    ];
    for (const text of games) {
        const played = pgn.playGame(pgn.readPgn(text).games[0]);
        game.state.startFen = played.startFen;
        game.state.moves = played.moves;
        const chess = new Chess(played.startFen);
        const found = [];
        const expected = [];
        for (let ply = 0; ply <= played.moves.length; ++ply) {
            if (ply > 0) chess.move(played.moves[ply - 1].san);
            found.push(game.threefold(ply));
            expected.push(chess.isThreefoldRepetition());
        }
        assert.deepStrictEqual(found, expected, text);
        assert.ok(expected.includes(true), text);
    }
});

test('PGN written: the tags from the game, read back by chess.js and by the page', () => {
    const readOne = (text) => pgn.playGame(pgn.readPgn(text).games[0]);
    const played = readOne('1. f3 e5 2. g4 Qh4#');
    const setUp = readOne(`[FEN "${SETUP}"]\n\n1. a8=Q+ Ke7 2. Qb7+`);
    const mate = { text: 'Scacco matto: vince il Nero.', score: '0-1', termination: 'normal' };
    const cases = [
        {
            game: {
                ...played,
                engineColour: 'b',
                timeControl: { kind: 'clock', base: 300000, increment: 2000 },
                result: mate,
            },
            tags: { White: 'Giocatore', Black: 'Falconte', Result: '0-1', TimeControl: '300+2' },
            termination: 'normal',
        },
        {
            game: {
                ...played,
                engineColour: 'w',
                timeControl: { kind: 'movetime', moveTime: 2500 },
                result: null,
            },
            tags: { White: 'Falconte', Black: 'Giocatore', Result: '*', TimeControl: '1/2.5' },
        },
        {
            // A loaded game: nobody plays it and it has no clocks.
            game: {
                ...setUp,
                engineColour: null,
                timeControl: { kind: 'clock', base: 0, increment: 0 },
                result: null,
            },
            tags: { White: 'Giocatore', Black: 'Giocatore', Result: '*', FEN: SETUP },
        },
    ];
    for (const { game: record, tags, termination } of cases) {
        const text = pgn.pgnText(record, 'example.org', new Date(2024, 0, 9));
        const chess = new Chess();
        chess.loadPgn(text);
        const headers = chess.getHeaders();
        for (const [tag, value] of Object.entries(tags))
            assert.strictEqual(headers[tag], value, text);
        assert.strictEqual(headers.Site, 'example.org', text);
        assert.strictEqual(headers.Date, '2024.01.09', text);
        assert.strictEqual(headers.Termination, termination, text);
        if (!tags.TimeControl) assert.strictEqual(headers.TimeControl, undefined, text);
        const sans = record.moves.map((m) => m.san);
        assert.deepStrictEqual(chess.history(), sans, text);
        const again = readOne(text);
        assert.deepStrictEqual(
            again.moves.map((m) => m.san),
            sans,
            text
        );
        assert.strictEqual(again.startFen, record.startFen, text);
    }
});

test("analysis: scores for White, lines in the game's notation", () => {
    const scores = [
        [{ unit: 'cp', value: 35 }, true, '+0.35'],
        [{ unit: 'cp', value: 35 }, false, '-0.35'],
        [{ unit: 'cp', value: -120 }, true, '-1.20'],
        [{ unit: 'cp', value: -120 }, false, '+1.20'],
        [{ unit: 'cp', value: 0 }, false, '0.00'],
        [{ unit: 'mate', value: 3 }, true, '#3'],
        [{ unit: 'mate', value: 3 }, false, '#-3'],
        [{ unit: 'mate', value: -2, bound: 'upperbound' }, false, '#2'],
    ];
    for (const [score, whiteToMove, text] of scores)
        assert.strictEqual(analysis.scoreText(score, whiteToMove), text, JSON.stringify(score));
    const afterE4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1';
    const lines = [
        [game.START_FEN, ['e2e4', 'e7e5', 'g1f3'], '1. e4 e5 2. Nf3'],
        [afterE4, ['e7e5', 'g1f3', 'b8c6'], '1… e5 2. Nf3 Nc6'],
        [SETUP, ['a7a8q', 'e8d7', 'a8b7'], '1. a8=Q+ Kd7 2. Qb7+'],
        // A move that is not legal where it stands ends the line.
        [game.START_FEN, ['e2e4', 'e2e4', 'g1f3'], '1. e4'],
        [game.START_FEN, [], ''],
    ];
    for (const [fen, pv, text] of lines) assert.strictEqual(analysis.sanLine(fen, pv), text);
});

test('analysis: the info lines that become lines of play, the first when multipv is left out', () => {
    const cases = [
        [
            'info depth 12 seldepth 15 multipv 2 score cp -20 nodes 10 nps 5 time 2 pv e2e4 e7e5',
            { multipv: 2, depth: 12, score: { unit: 'cp', value: -20 }, pv: ['e2e4', 'e7e5'] },
        ],
        [
            'info depth 5 score mate 3 pv d1h5',
            { multipv: 1, depth: 5, score: { unit: 'mate', value: 3 }, pv: ['d1h5'] },
        ],
        [
            'info depth 9 score cp 27 lowerbound pv g1f3',
            { multipv: 1, depth: 9, score: { unit: 'cp', value: 27, bound: 'lowerbound' } },
        ],
        ['info depth 5 currmove e2e4 currmovenumber 1', null],
        ['info depth 5 currmove e2e4 score cp 3 pv e2e4', null],
        ['info string score cp 3 pv e2e4', null],
        ['info depth 3 nodes 100 nps 2000', null],
        ['info depth 3 pv e2e4', null],
        ['info depth 3 score cp 5', null],
    ];
    for (const [line, expected] of cases) {
        const info = analysis.analysisInfo(line);
        if (expected === null) assert.strictEqual(info, null, line);
        else
            for (const [field, value] of Object.entries(expected))
                assert.deepStrictEqual(info[field], value, `${line}: ${field}`);
    }
});

test('clock text: minutes and seconds, tenths in the last 20 seconds, never below zero', () => {
    const cases = [
        [300000, '5:00'],
        [3600000, '60:00'],
        [61000, '1:01'],
        [20000, '0:20'],
        [19999, '0:20.0'],
        [19901, '0:20.0'],
        [19900, '0:19.9'],
        [1234, '0:01.3'],
        [0, '0:00.0'],
        [-500, '0:00.0'],
    ];
    for (const [ms, text] of cases) assert.strictEqual(clock.clockText(ms), text, String(ms));
});
