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
    // Whatever another version of the page, or a hand in the browser's tools, left there: what
    // does not hold together is dropped for a new game rather than break the page.
    const { moves } = record;
    const text = (value) => typeof value === 'string';
    const fields = (m) => m && text(m.from) && text(m.to) && text(m.san) && text(m.after);
    if (!Array.isArray(moves) || moves.length !== game.length || !moves.every(fields)) return null;
    const tc = game.timeControl;
    if (
        !text(game.startFen) ||
        checkFen(game.startFen).error ||
        !Number.isInteger(game.viewPly) ||
        game.viewPly < 0 ||
        game.viewPly > moves.length ||
        !['w', 'b', null].includes(game.engineColour) ||
        !tc ||
        !['clock', 'movetime'].includes(tc.kind) ||
        !game.clocks ||
        !Number.isFinite(game.clocks.w) ||
        !Number.isFinite(game.clocks.b)
    )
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
