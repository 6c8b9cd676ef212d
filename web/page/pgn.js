// The game as PGN, read and written. Neither touches the page: reading gives the game's start and
// moves to whoever applies them, writing takes the game, the site and the day it is written.
import { Chess, validateFen } from './chess.js';
import { START_FEN } from './game.js';

// A PGN's tags and moves, read move by move so that the moves before an illegal one stand:
// { startFen, moves (chess.js's verbose moves), refused (the first move not played, or null) },
// or null when the FEN tag is not a legal position.
export function readPgn(text) {
    const tags = {};
    for (const match of text.matchAll(/\[\s*(\w+)\s+"((?:[^"\\]|\\.)*)"\s*\]/g))
        tags[match[1]] = match[2];
    let body = text
        .replace(/\[[^\]]*\]/g, ' ')
        .replace(/\{[^}]*\}/g, ' ')
        .replace(/;[^\n]*/g, ' ');
    // Variations, nested: drop the innermost until none is left.
    while (/\([^()]*\)/.test(body)) body = body.replace(/\([^()]*\)/g, ' ');
    const tokens = body
        .split(/\s+/)
        .map((t) => t.replace(/^\d+\.+/, ''))
        .filter((t) => t && !/^\$\d+$/.test(t) && !/^(1-0|0-1|1\/2-1\/2|\*)$/.test(t));
    const startFen = tags.FEN || START_FEN;
    if (tags.FEN && !validateFen(startFen).ok) return null;
    const chess = new Chess(startFen);
    const moves = [];
    let refused = null;
    for (const token of tokens) {
        try {
            moves.push(chess.move(token.replace(/[!?]+$/, '')));
        } catch {
            refused = token;
            break;
        }
    }
    return { startFen: new Chess(startFen).fen(), moves, refused };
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
