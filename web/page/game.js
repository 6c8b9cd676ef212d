// The game the page shows, kept as a starting position and a list of moves, and what the rules
// say of it. Each move carries the position after it (chess.js's "after"), so any position of the
// game is read in one step rather than by replaying the moves before it: a game of thousands of
// moves is browsed as fast as a short one.
import { Chess, validateFen } from './chess.js';

export const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

// The game: its first position, its moves (chess.js's verbose moves, or only the fields the page
// reads: color, from, to, promotion, san and after, as a PGN or the storage gives them), the ply
// shown on the board (browsing the list moves it back), the side Falconte plays (null: nobody,
// as in analysis), the time control and the clocks, and the result once it has ended.
export const state = {
    startFen: START_FEN,
    moves: [],
    viewPly: 0,
    engineColour: 'b',
    timeControl: { kind: 'clock', base: 300000, increment: 0 },
    clocks: { w: 300000, b: 300000 },
    turnStartedAt: null, // when the side to move's clock started running; null: stopped
    result: null, // { text, score } once the game has ended
    analysing: false,
    multiPv: 1,
};

// The position after ply moves, as FEN.
export function fenAt(ply) {
    return ply === 0 ? state.startFen : state.moves[ply - 1].after;
}

// The position after ply moves, for chess.js's rules of that position alone.
export function gameAt(ply) {
    return new Chess(fenAt(ply));
}

// Whether the position after ply moves has stood three times (pieces, side to move, castling
// rights and the en-passant square, which chess.js writes only when a capture there is legal).
export function threefold(ply) {
    const key = (fen) => fen.split(' ').slice(0, 4).join(' ');
    const fen = fenAt(ply);
    const wanted = key(fen);
    // Only the positions since the last capture or pawn move can be the same.
    const first = Math.max(0, ply - Number(fen.split(' ')[4]));
    let count = 0;
    for (let i = ply; i >= first && count < 3; --i) if (key(fenAt(i)) === wanted) ++count;
    return count >= 3;
}

export function colourName(colour) {
    return colour === 'w' ? 'il Bianco' : 'il Nero';
}

export function atEnd() {
    return state.viewPly === state.moves.length;
}

// The human may move the side to move when the game goes on and it is not Falconte's side.
export function humanToMove(chess) {
    return !state.result && atEnd() && chess.turn() !== state.engineColour;
}

// The position after ply moves, as the text after UCI's "position".
export function positionCommand(ply) {
    const start = state.startFen === START_FEN ? 'startpos' : `fen ${state.startFen}`;
    const moves = state.moves.slice(0, ply).map((m) => m.from + m.to + (m.promotion || ''));
    return moves.length ? `${start} moves ${moves.join(' ')}` : start;
}

// chess.js's complaints about a FEN, in the page's words.
const FEN_FAULTS = [
    [/six space-delimited/, 'servono i campi posizione, turno, arrocchi e en passant'],
    [/move number/, 'il numero della mossa deve essere un intero positivo'],
    [/half move/, 'il contatore delle semimosse deve essere un intero non negativo'],
    [/en-passant square is invalid/, 'la casella en passant non è valida'],
    [/illegal en-passant/, 'la casella en passant non è possibile con questo turno'],
    [/castling/, 'gli arrocchi non sono validi (usa K, Q, k, q o -)'],
    [/side-to-move/, 'il turno deve essere w (Bianco) o b (Nero)'],
    [/8 '\/'-delimited rows/, 'la posizione deve avere 8 traverse separate da /'],
    [/consecutive number/, 'due numeri di seguito in una traversa'],
    [/invalid piece/, 'un carattere che non è un pezzo'],
    [/too many squares/, 'una traversa che non ha 8 case'],
    [/missing white king/, 'manca il re bianco'],
    [/missing black king/, 'manca il re nero'],
    [/too many white kings/, 'più di un re bianco'],
    [/too many black kings/, 'più di un re nero'],
    [/pawns are on the edge/, 'un pedone sulla prima o sull’ottava traversa'],
];

// A FEN as the engine would take it: { fen } (with the counters added when left out, as the
// engine allows), or { error } naming the fault in words. The engine refuses a position whose
// side not to move is in check (its king could be taken) and more than nine pieces of one kind,
// which chess.js would accept, so those are checked here too.
export function checkFen(text) {
    const fields = String(text).trim().split(/\s+/).filter(Boolean);
    if (fields.length === 0) return { error: 'la FEN è vuota' };
    if (fields.length === 4) fields.push('0');
    if (fields.length === 5) fields.push('1');
    if (fields.length !== 6)
        return { error: `la FEN ha ${fields.length} campi (ne servono da 4 a 6)` };
    const fen = fields.join(' ');
    const check = validateFen(fen);
    if (!check.ok) {
        const fault = FEN_FAULTS.find(([pattern]) => pattern.test(check.error));
        return { error: fault ? fault[1] : 'la posizione non è leggibile' };
    }
    if (fields[2] !== '-' && new Set(fields[2]).size !== fields[2].length)
        return { error: 'un arrocco ripetuto' };
    const counts = {};
    for (const letter of fields[0].replace(/[\d/]/g, ''))
        if ((counts[letter] = (counts[letter] || 0) + 1) > 9)
            return { error: 'più di nove pezzi uguali di un colore' };
    const chess = new Chess(fen);
    const mover = chess.turn();
    const other = mover === 'w' ? 'b' : 'w';
    const king = chess.findPiece({ type: 'k', color: other })[0];
    if (chess.isAttacked(king, mover))
        return {
            error: `${colourName(other)} è sotto scacco ma la mossa è ${mover === 'w' ? 'al Bianco' : 'al Nero'}`,
        };
    return { fen: chess.fen() };
}
