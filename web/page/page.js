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
import { analyse } from './analysis.js';
import { showMoves, bindBrowsing } from './moveList.js';
import { bindControls } from './controls.js';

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
    if (state.analysing) {
        analyse(engine);
        return;
    }
    const end = gameAt(state.moves.length);
    if (!state.result && end.turn() === state.engineColour) {
        if (engine.idle() || engine.searches.every((s) => s.cancelled)) play.engineMove();
    } else {
        engine.cancel();
        $('status').textContent = engine.unavailable ? 'Motore non disponibile' : 'Pronto';
    }
}

setInterval(() => {
    showClocks(board.orientation);
    const side = flagFallen();
    if (side) play.loseOnTime(side);
}, 100);

// For tests and users' scripts: the engine (its idle state, stop latencies) and the game.
window.falconte = { engine, state, pgnText: gamePgn };

if (engine.unavailable) {
    // Without the engine the board still works, for both sides.
    newGame();
    state.engineColour = null;
    update();
    $('status').textContent = 'Motore non disponibile';
    say(
        'Il motore non può partire: la pagina va servita con le intestazioni COOP/COEP ' +
            '(make web-serve). Intanto si muove per entrambi i colori.'
    );
}
engine.ready.then(() => {
    engine.warmUp();
    $('status').textContent = 'Pronto';
    window.falconte.readyAt = performance.now();
    newGame();
});
