// The game the page shows, kept as a starting position and a list of moves, and what the rules
// say of it. chess.js replays the moves whenever a position is asked for, so the list is the one
// record of the game: browsing, take-backs and the engine's position all read it.
import { Chess } from './chess.js';

export const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';

// The game: its first position, its moves (chess.js's verbose moves), the ply shown on the board
// (browsing the list moves it back), the side Falconte plays (null: nobody, as in analysis), the
// time control and the clocks, and the result once it has ended.
export const state = {
    startFen: START_FEN,
    moves: [],
    viewPly: 0,
    engineColour: 'b',
    timeControl: { kind: 'clock', base: 300000, increment: 0 },
    clocks: { w: 300000, b: 300000 },
    turnStartedAt: null, // when the side to move's clock started running
    result: null, // { text, score } once the game has ended
    analysing: false,
    multiPv: 1,
};

// The whole game as chess.js sees it (for the rules that need the history: repetition).
export function gameAt(ply) {
    const chess = new Chess(state.startFen);
    for (const move of state.moves.slice(0, ply)) chess.move(move);
    return chess;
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
