// Match openings from master games: the first plies of each game of PGN files, replayed with
// chess.js so that only legal, standard-start lines are kept, one per distinct line, and only
// where the material is still even within a pawn (a start that hands one side a piece measures
// the opening, not the engines).
'use strict';

const fs = require('node:fs');
const { Chess } = require('chess.js');

const PIECE_VALUES = { p: 1, n: 3, b: 3, r: 5, q: 9, k: 0 };

// The games of a PGN text: { tags, movetext } each. Tag lines open a game; everything up to the
// next tag section is its movetext. CR LF line ends are read as LF.
function splitGames(text) {
    const games = [];
    let current = null;
    let inMoves = false;
    for (const raw of text.split('\n')) {
        const line = raw.replace(/\r$/, '');
        const tag = /^\s*\[(\w+)\s+"((?:[^"\\]|\\.)*)"\s*\]\s*$/.exec(line);
        if (tag) {
            if (!current || inMoves) {
                current = { tags: {}, movetext: '' };
                games.push(current);
                inMoves = false;
            }
            current.tags[tag[1]] = tag[2];
        } else if (current && line.trim() !== '') {
            inMoves = true;
            current.movetext += line + '\n';
        }
    }
    return games;
}

// The SAN moves of a movetext, without move numbers (also glued ones, "1.d4" and "12...Nf6"),
// comments, variations, NAGs, annotation marks or the result.
function sanMoves(movetext) {
    let text = movetext.replace(/;[^\n]*/g, ' ').replace(/\{[^}]*\}/g, ' ');
    // Variations nest: remove the innermost ones until none is left.
    let before;
    do {
        before = text;
        text = text.replace(/\([^()]*\)/g, ' ');
    } while (text !== before);
    const moves = [];
    for (let token of text.split(/\s+/)) {
        token = token.replace(/^\d+\.+/, '');
        if (token === '' || /^\$\d+$/.test(token) || /^(1-0|0-1|1\/2-1\/2|\*)$/.test(token)) continue;
        moves.push(token.replace(/[!?]+$/, ''));
    }
    return moves;
}

// Material of white less material of black, in pawns.
function materialBalance(chess) {
    let balance = 0;
    for (const row of chess.board())
        for (const square of row)
            if (square) balance += (square.color === 'w' ? 1 : -1) * PIECE_VALUES[square.type];
    return balance;
}

// The first plies of a game as { san, lan } lists, or null when the game starts from a set-up
// position, is shorter, holds an unreadable move or ends within those plies.
function openingOf(game, plies) {
    if (game.tags.FEN || game.tags.SetUp === '1' || (game.tags.Variant &&
        game.tags.Variant.toLowerCase() !== 'standard'))
        return null;
    const moves = sanMoves(game.movetext);
    if (moves.length < plies) return null;
    const chess = new Chess();
    const san = [];
    const lan = [];
    for (const text of moves.slice(0, plies)) {
        let move;
        try {
            move = chess.move(text);
        } catch (error) {
            return null;
        }
        san.push(move.san);
        lan.push(move.lan);
    }
    if (chess.isGameOver()) return null;
    return { san, lan, balance: materialBalance(chess), fen: chess.fen() };
}

// The distinct openings of the PGN files, in the order the files give them, each with where it
// was first found ("file#game"); only those whose material is even within maxImbalance pawns.
function readOpenings(files, plies, maxImbalance = 1) {
    const seen = new Set();
    const openings = [];
    for (const file of files) {
        splitGames(fs.readFileSync(file, 'utf8')).forEach((game, index) => {
            const opening = openingOf(game, plies);
            if (!opening || Math.abs(opening.balance) > maxImbalance) return;
            const key = opening.lan.join(' ');
            if (seen.has(key)) return;
            seen.add(key);
            openings.push({ ...opening, source: `${file}#${index + 1}` });
        });
    }
    return openings;
}

// A small seeded generator (mulberry32), so that the same seed picks the same openings.
function seededRandom(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}

// count openings drawn without repetition, in an order fixed by the seed: the files hold long
// runs of one player's or one event's games, and a shuffle spreads the match over all of them.
function pickOpenings(openings, count, seed) {
    if (count > openings.length)
        throw new Error(`${count} openings wanted, ${openings.length} distinct ones available`);
    const random = seededRandom(seed);
    const order = openings.slice();
    for (let i = order.length - 1; i > 0; --i) {
        const j = Math.floor(random() * (i + 1));
        [order[i], order[j]] = [order[j], order[i]];
    }
    return order.slice(0, count);
}

module.exports = { splitGames, sanMoves, materialBalance, openingOf, readOpenings, pickOpenings,
                   seededRandom };
