// The clocks: the time control chosen in the controls, the time each side has left, how it is
// shown and what the engine is told of it. Only the side to move's clock runs, from
// state.turnStartedAt; a move charges it and adds the increment.
import { $ } from './dom.js';
import { state, gameAt } from './game.js';

// The time control of the controls, or null when its numbers are not usable.
export function readTimeControl() {
    const choice = $('time-control').value;
    if (choice === 'movetime') {
        const seconds = Number($('movetime-seconds').value);
        if (!(seconds > 0)) return null;
        return { kind: 'movetime', moveTime: Math.round(seconds * 1000) };
    }
    let minutes, increment;
    if (choice === 'custom') {
        minutes = Number($('custom-minutes').value);
        increment = Number($('custom-increment').value);
    } else {
        [, minutes, increment] = choice.split(':').map(Number);
    }
    if (!(minutes > 0) || !(increment >= 0)) return null;
    return {
        kind: 'clock',
        base: Math.round(minutes * 60000),
        increment: Math.round(increment * 1000),
    };
}

// A time control and both clocks set to its base (none for a fixed time per move).
export function setTimeControl(timeControl) {
    state.timeControl = timeControl;
    state.clocks = { w: timeControl.base || 0, b: timeControl.base || 0 };
}

// The side to move when the game is played on a clock that has been started, else null; whether
// the game has ended is for the caller.
export function clockedSide() {
    if (state.timeControl.kind !== 'clock' || state.turnStartedAt === null) return null;
    return gameAt(state.moves.length).turn();
}

// A move by colour: its clock is charged and the increment added. The clocks of a game being
// played start with its first move, so that nobody's time runs while the page loads or while the
// player sets the game up; a game without clocks (a loaded one, an analysis) keeps them stopped.
export function chargeClock(colour) {
    if (state.timeControl.kind !== 'clock') return;
    const now = performance.now();
    if (state.turnStartedAt === null) {
        if (state.engineColour !== null && state.timeControl.base > 0) state.turnStartedAt = now;
        return;
    }
    state.clocks[colour] -= now - state.turnStartedAt;
    state.clocks[colour] += state.timeControl.increment;
    state.turnStartedAt = now;
}

export function remaining(colour) {
    const chess = gameAt(state.moves.length);
    let left = state.clocks[colour];
    if (!state.result && state.turnStartedAt !== null && chess.turn() === colour)
        left -= performance.now() - state.turnStartedAt;
    return left;
}

// The side to move once its time is gone in a game that goes on, else null.
export function flagFallen() {
    if (state.result) return null;
    const side = clockedSide();
    return side && remaining(side) <= 0 ? side : null;
}

// Minutes and seconds, with tenths in the last 20 seconds.
export function clockText(ms) {
    const tenths = Math.max(0, Math.ceil(ms / 100));
    const minutes = Math.floor(tenths / 600);
    const seconds = Math.floor((tenths % 600) / 10);
    const text = `${minutes}:${String(seconds).padStart(2, '0')}`;
    return ms < 20000 ? `${text}.${tenths % 10}` : text;
}

// Both clocks, bottom being the colour at the bottom of the board.
export function showClocks(bottom) {
    const top = bottom === 'w' ? 'b' : 'w';
    const chess = gameAt(state.moves.length);
    for (const [id, colour] of [
        ['clock-top', top],
        ['clock-bottom', bottom],
    ]) {
        const element = $(id);
        const side = colour === 'w' ? 'Bianco' : 'Nero';
        const who =
            state.engineColour === null ? side : colour === state.engineColour ? 'Falconte' : 'Tu';
        if (state.timeControl.kind !== 'clock') {
            element.textContent = state.engineColour === null ? side : `${side} · ${who}`;
            element.className = 'clock';
            continue;
        }
        const left = remaining(colour);
        element.textContent = `${clockText(left)} · ${who}`;
        const running = !state.result && state.turnStartedAt !== null && chess.turn() === colour;
        element.className = 'clock' + (running ? ' running' : '') + (left < 10000 ? ' low' : '');
    }
}

// The text after "go" for the engine's move: the fixed time, or both clocks as they stand.
export function goLimits() {
    const tc = state.timeControl;
    if (tc.kind === 'movetime') return `movetime ${tc.moveTime}`;
    const w = Math.max(1, Math.round(remaining('w')));
    const b = Math.max(1, Math.round(remaining('b')));
    return `wtime ${w} btime ${b} winc ${tc.increment} binc ${tc.increment}`;
}
