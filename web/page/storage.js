// The game in progress and the settings, kept in the browser's localStorage so that a reload, a
// closed tab or a phone that drops the page loses nothing. The moves are written only when they
// have changed: browsing a long game writes a few bytes per step, not the whole game.
import { state, checkFen } from './game.js';
import { remaining } from './clock.js';

const GAME = 'falconte.game';
const MOVES = 'falconte.moves';
const SETTINGS = 'falconte.settings';
let saved = { moves: null, length: -1, startFen: null };

function write(key, value) {
    try {
        localStorage.setItem(key, JSON.stringify(value));
    } catch {
        // Storage full or refused (a private window): the page goes on without it.
    }
}

function read(key) {
    try {
        return JSON.parse(localStorage.getItem(key));
    } catch {
        return null;
    }
}

export function saveGame(orientation) {
    if (
        saved.moves !== state.moves ||
        saved.length !== state.moves.length ||
        saved.startFen !== state.startFen
    ) {
        write(MOVES, {
            startFen: state.startFen,
            moves: state.moves.map(({ color, from, to, promotion, san, after }) => ({
                color,
                from,
                to,
                promotion,
                san,
                after,
            })),
        });
        saved = { moves: state.moves, length: state.moves.length, startFen: state.startFen };
    }
    const running = state.turnStartedAt !== null && !state.result;
    write(GAME, {
        startFen: state.startFen,
        length: state.moves.length,
        viewPly: state.viewPly,
        engineColour: state.engineColour,
        timeControl: state.timeControl,
        // The clocks as they stand; the one running goes on from the reload.
        clocks: { w: remaining('w'), b: remaining('b') },
        running,
        result: state.result,
        orientation,
    });
}

// The saved game put back into state; its board orientation, or null when none was saved (or
// what was saved does not hold together).
export function restoreGame() {
    const game = read(GAME);
    const record = read(MOVES);
    if (!game || !record || record.startFen !== game.startFen) return null;
    const { moves } = record;
    const fields = (m) => typeof m.from === 'string' && typeof m.to === 'string';
    if (!Array.isArray(moves) || moves.length !== game.length || !moves.every(fields)) return null;
    if (checkFen(game.startFen).error || game.viewPly < 0 || game.viewPly > moves.length)
        return null;
    Object.assign(state, {
        startFen: game.startFen,
        moves,
        viewPly: game.viewPly,
        engineColour: game.engineColour,
        timeControl: game.timeControl,
        clocks: game.clocks,
        turnStartedAt: game.running ? performance.now() : null,
        result: game.result,
        analysing: false,
    });
    saved = { moves, length: moves.length, startFen: game.startFen };
    return game.orientation === 'b' ? 'b' : 'w';
}

export function saveSettings(values) {
    write(SETTINGS, values);
}

export function restoreSettings() {
    return read(SETTINGS);
}
