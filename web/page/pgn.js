// The game as PGN, read and written. Neither touches the page: reading gives the games of a
// text, and then one game's start and moves, to whoever applies them; writing takes the game, the
// site and the day it is written. A text is read whole before anything is given back, and any
// fault is named in words, so that a refusal can leave the game on the page as it was.
import { Chess } from './chess.js';
import { START_FEN, checkFen } from './game.js';

const TAG = /\[\s*(\w+)\s+"((?:[^"\\]|\\.)*)"\s*\]/y;
const WORD = /[^\s{}()[\];]+/y;
const RESULT = /^(1-0|0-1|1\/2-1\/2|\*)$/;

// A short quote of the text at index, for a message.
function quote(text, index) {
    const line = text.slice(index).split('\n')[0];
    return line.length > 30 ? line.slice(0, 30) + '…' : line;
}

// The games of a PGN text: { games: [{ tags, tokens, result }] }, tokens being the main line's
// moves as written, or { error } when the text cannot be read as PGN (a tag, a comment or a
// variation left open is what a text cut short looks like).
export function readPgn(text) {
    if (!text.trim()) return { error: 'il riquadro del PGN è vuoto' };
    const games = [];
    let game = null;
    let depth = 0; // variations open
    const startGame = () => {
        game = { tags: {}, tokens: [], result: null };
        games.push(game);
    };
    let i = 0;
    while (i < text.length) {
        const c = text[i];
        if (/\s/.test(c)) {
            ++i;
        } else if (c === ';' || (c === '%' && (i === 0 || text[i - 1] === '\n'))) {
            // A comment or an escaped line, to the end of the line.
            const end = text.indexOf('\n', i);
            i = end < 0 ? text.length : end;
        } else if (c === '{') {
            const end = text.indexOf('}', i);
            if (end < 0)
                return { error: 'un commento aperto con { non è chiuso (testo troncato?)' };
            i = end + 1;
        } else if (c === '(') {
            ++depth;
            ++i;
        } else if (c === ')') {
            if (depth === 0) return { error: 'una parentesi ) chiude una variante mai aperta' };
            --depth;
            ++i;
        } else if (c === '[') {
            TAG.lastIndex = i;
            const match = TAG.exec(text);
            if (!match || depth > 0)
                return { error: `un'intestazione illeggibile o troncata: "${quote(text, i)}"` };
            // Tags after moves or a result begin the next game.
            if (!game || game.tokens.length > 0 || game.result) startGame();
            game.tags[match[1]] = match[2].replace(/\\(.)/g, '$1');
            i = TAG.lastIndex;
        } else {
            WORD.lastIndex = i;
            const word = WORD.exec(text)[0];
            i += word.length;
            if (depth > 0) continue;
            if (!game || game.result) startGame();
            if (RESULT.test(word)) {
                game.result = word;
                continue;
            }
            // Move numbers ("12.", "12...", also glued to the move) and annotations ($1) go.
            const move = word.replace(/^\d+\.+/, '');
            if (move && !/^\$\d+$/.test(move)) game.tokens.push(move);
        }
    }
    if (depth > 0) return { error: 'una variante aperta con ( non è chiusa (testo troncato?)' };
    if (games.length === 0) return { error: 'nel testo non c’è nessuna partita' };
    return { games };
}

// How a game of readPgn is named in a list: "White - Black, result".
export function gameLabel(game) {
    const who = (tag) => game.tags[tag] || '?';
    const result = game.result || game.tags.Result || '*';
    return `${who('White')} - ${who('Black')}, ${result}`;
}

const FILES = 'abcdefgh';
const squareName = (index) => FILES[index & 15] + (8 - (index >> 4));

// A move of the game in chess, played: { color, from, to, promotion, san, after }, or null when
// it is not legal. chess.js's move() also writes the position before it and the notation of
// every legal move for the record it returns, more than half the time of a long game; chess.js's
// own steps (of the version the lock file pins) do only what the page keeps, and when they are
// not there move() does it all.
function playToken(chess, token) {
    if (typeof chess._moveFromSan !== 'function') {
        const { color, from, to, promotion, san, after } = chess.move(token);
        return { color, from, to, promotion, san, after };
    }
    const move = chess._moveFromSan(token, false);
    if (!move) return null;
    const color = chess.turn();
    const san = chess._moveToSan(move, chess._moves({ legal: true, piece: move.piece }));
    chess._makeMove(move);
    const from = squareName(move.from);
    const to = squareName(move.to);
    return { color, from, to, promotion: move.promotion, san, after: chess.fen() };
}

// One game of readPgn played through: { startFen, moves (as playToken gives them) }, or
// { error } naming the first move that is not legal, or a FEN tag that is not a position.
export function playGame(game) {
    let startFen = START_FEN;
    if (game.tags.FEN !== undefined) {
        const checked = checkFen(game.tags.FEN);
        if (checked.error) return { error: `la posizione iniziale (FEN) non va: ${checked.error}` };
        startFen = checked.fen;
    }
    const chess = new Chess(startFen);
    const moves = [];
    for (const token of game.tokens) {
        let move = null;
        // chess.js would take "--" as a null move, which no game has.
        if (!/^(--|Z0)$/.test(token))
            try {
                move = playToken(chess, token.replace(/[!?]+$/, ''));
            } catch {
                move = null;
            }
        if (!move) {
            const side = chess.turn() === 'w' ? 'del Bianco' : 'del Nero';
            // Nothing read as PGN at all: more likely some other text than a wrong move.
            if (moves.length === 0 && Object.keys(game.tags).length === 0)
                return { error: `il testo non sembra un PGN ("${token}" non è una mossa)` };
            return {
                error: `"${token}" non è una mossa legale (mossa ${chess.moveNumber()} ${side})`,
            };
        }
        moves.push(move);
    }
    return { startFen, moves };
}

// The game ({ startFen, moves, engineColour, timeControl, result }, as the page keeps it) as PGN,
// with site and the date of today (a Date) in its tags.
export function pgnText(game, site, today) {
    const chess = new Chess(game.startFen);
    for (const move of game.moves) chess.move(move);
    const human = 'Giocatore';
    const date = `${today.getFullYear()}.${String(today.getMonth() + 1).padStart(2, '0')}.${String(today.getDate()).padStart(2, '0')}`;
    const tc = game.timeControl;
    chess.setHeader('Event', 'Partita contro Falconte');
    chess.setHeader('Site', site);
    chess.setHeader('Date', date);
    chess.setHeader('White', game.engineColour === 'w' ? 'Falconte' : human);
    chess.setHeader('Black', game.engineColour === 'b' ? 'Falconte' : human);
    chess.setHeader('Result', game.result ? game.result.score : '*');
    // Seconds plus increment, or for a fixed time per move one move per period of that time.
    if (tc.kind === 'movetime') chess.setHeader('TimeControl', `1/${tc.moveTime / 1000}`);
    else if (tc.base > 0)
        chess.setHeader('TimeControl', `${tc.base / 1000}+${tc.increment / 1000}`);
    if (game.result) chess.setHeader('Termination', game.result.termination);
    return chess.pgn();
}
