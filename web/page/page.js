// The page: a game against Falconte or an analysis, kept as a starting position and a list of
// moves. chess.js checks the page's own move input, writes the notation and says when a game has
// ended; the engine, in its Web Worker, chooses its moves and analyses.
//
// This module wires the others together and owns update, the redraw after every change, which
// also decides what the engine should be doing. Below it each concern is a module: the game and
// its rules (game.js), the clocks (clock.js), PGN (pgn.js), playing (play.js), the engine's
// analysis (analysis.js), the move list (moveList.js) and the panel's controls (controls.js).
// They change the game and call update, never one another's drawing, so a further view of the
// game, such as a review of its moves with the engine's scores, is one more module beside
// analysis.js, wired here and in update.
import { Board } from './board.js';
import { EngineClient } from './engine.js';
import { $, say } from './dom.js';
import { state, gameAt } from './game.js';
import { showClocks, flagFallen } from './clock.js';
import { createPlay } from './play.js';
import { analyse, dropStaleLines } from './analysis.js';
import { showMoves, bindBrowsing } from './moveList.js';
import { bindControls } from './controls.js';
import { saveGame, restoreGame } from './storage.js';

// Set once it is sure that this page will have no engine.
let noEngine = false;
const engine = new EngineClient({ onFailure: (reason) => say(`Errore del motore: ${reason}`) });
const play = createPlay({ engine, update });
const board = new Board($('board'), play.boardInput);
const { newGame, gamePgn } = bindControls({ engine, board, play, update });
bindBrowsing(update);

// After every change: the board, the list, then what the engine should be doing.
function update() {
    const chess = gameAt(state.viewPly);
    const last = state.viewPly > 0 ? state.moves[state.viewPly - 1] : null;
    let check = null;
    if (chess.inCheck())
        for (const row of chess.board())
            for (const piece of row)
                if (piece && piece.type === 'k' && piece.color === chess.turn())
                    check = piece.square;
    board.show(chess.board(), last, check);
    showMoves();
    showClocks(board.orientation);
    $('result').textContent = state.result ? `${state.result.text} (${state.result.score})` : '';
    $('fen').value = chess.fen();
    $('analyse').textContent = state.analysing ? "Ferma l'analisi" : "Avvia l'analisi";
    saveGame(board.orientation);
    if (state.analysing) {
        analyse(engine);
        return;
    }
    dropStaleLines(chess.fen());
    const end = gameAt(state.moves.length);
    // Before the engine is ready its commands wait in the ring: a move asked of it now is
    // answered as soon as it has started.
    if (!state.result && end.turn() === state.engineColour) {
        if (engine.idle() || engine.searches.every((s) => s.cancelled)) play.engineMove();
    } else {
        engine.cancel();
        $('status').textContent = noEngine
            ? 'Motore non disponibile'
            : engine.isReady
              ? 'Pronto'
              : 'Caricamento del motore…';
    }
}

setInterval(() => {
    showClocks(board.orientation);
    const side = flagFallen();
    if (side) play.loseOnTime(side);
}, 100);

// For tests and users' scripts: the engine (its idle state, stop latencies) and the game.
window.falconte = { engine, state, pgnText: gamePgn };

// The game left on the page before a reload goes on; else a new one. Either is there at once,
// before the engine is ready, so that a move made while it loads is kept.
const orientation = restoreGame();
if (orientation) {
    if (board.orientation !== orientation) board.flip();
    update();
} else {
    newGame();
}
// Without the engine the board still works, for both sides.
function withoutEngine() {
    noEngine = true;
    state.engineColour = null;
    update();
    // Browsers isolate only pages of a secure origin (https, or 127.0.0.1 and localhost), so a
    // page served over plain http to another device of the network has no engine either.
    say(
        (window.isSecureContext
            ? 'Il motore non può partire: la pagina non è isolata, né dalle intestazioni ' +
              'COOP/COEP del server né dal suo service worker (sw.js).'
            : 'Il motore non può partire: il browser lo permette solo a pagine https o aperte ' +
              'da 127.0.0.1 o localhost.') + ' Intanto si muove per entrambi i colori.'
    );
}
// A page not yet isolated is reloaded as soon as its service worker is active (offline.js):
// until then it is loading, and says there is no engine only if the reload will not come.
if (engine.unavailable && window.falconteIsolation) window.falconteIsolation.then(withoutEngine);
else if (engine.unavailable) withoutEngine();
// Saved on leaving too, for the clock that runs.
window.addEventListener('pagehide', () => saveGame(board.orientation));
engine.ready.then(() => {
    if (engine.idle()) engine.warmUp();
    window.falconte.readyAt = performance.now();
    if ($('status').textContent === 'Caricamento del motore…') $('status').textContent = 'Pronto';
});
