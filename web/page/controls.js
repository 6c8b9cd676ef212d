// The panel's buttons and fields: a new game, take-back, flipping the board, resigning, Falconte
// playing from the position shown, analysis, a position from FEN and a game from or to PGN. Each
// changes the game, then leaves the rest to update, the page's redraw.
import { Chess, validateFen } from './chess.js';
import { $, say } from './dom.js';
import { START_FEN, state, gameAt } from './game.js';
import { readTimeControl, setTimeControl, clockedSide, remaining } from './clock.js';
import { readPgn, pgnText } from './pgn.js';

// What the strength setting asks of the engine: full strength, or a level by its rating.
function strengthCommands(value) {
    if (value === 'full') return ['setoption name UCI_LimitStrength value false'];
    return ['setoption name UCI_LimitStrength value true', `setoption name UCI_Elo value ${value}`];
}

// The time control of the controls, or null once the user has been told why it will not do.
function chosenTimeControl() {
    const timeControl = readTimeControl();
    if (!timeControl) say('Tempo non valido: indica minuti e secondi maggiori di zero.');
    return timeControl;
}

export function bindControls({ engine, board, play, update }) {
    // Falconte plays again after an analysis: its books speak, one line, and the lines go.
    function backToPlay() {
        engine.send('setoption name UCI_AnalyseMode value false');
        engine.send('setoption name MultiPV value 1');
        $('lines').textContent = '';
    }

    function newGame(startFen = START_FEN) {
        const timeControl = chosenTimeControl();
        if (!timeControl) return false;
        engine.cancel();
        $('promotion').hidden = true;
        engine.send('ucinewgame');
        for (const command of strengthCommands($('strength').value)) engine.send(command);
        state.startFen = startFen;
        state.moves = [];
        state.viewPly = 0;
        state.result = null;
        state.analysing = false;
        state.engineColour = $('colour').value === 'w' ? 'b' : 'w';
        setTimeControl(timeControl);
        state.turnStartedAt = performance.now();
        if ((board.orientation === 'w') !== (state.engineColour === 'b')) board.flip();
        backToPlay();
        say('');
        update();
        return true;
    }

    function takeBack() {
        if (state.moves.length === 0) {
            say('Nessuna mossa da ritirare.');
            return;
        }
        engine.cancel();
        // Back to the human's turn: Falconte's answer goes with the human's move.
        let count = 1;
        const lastColour = state.moves[state.moves.length - 1].color;
        if (
            state.engineColour !== null &&
            lastColour === state.engineColour &&
            state.moves.length > 1
        )
            count = 2;
        state.moves = state.moves.slice(0, state.moves.length - count);
        state.viewPly = state.moves.length;
        state.result = null;
        if (state.engineColour !== null) state.turnStartedAt = performance.now();
        say('');
        update();
    }

    function setFen() {
        const fen = $('fen').value.trim();
        const check = validateFen(fen);
        if (!check.ok) {
            say(`FEN non valida (${check.error}): la partita resta com'era.`);
            return;
        }
        const chess = new Chess(fen);
        if (newGame(chess.fen())) {
            // Falconte plays the side that is not to move, so the user moves first from the new
            // position; "Falconte muove da qui" hands it the move.
            state.engineColour = chess.turn() === 'w' ? 'b' : 'w';
            update();
        }
    }

    // A game read from PGN, to browse and analyse: nobody plays it and it has no clocks.
    function loadPgn(text) {
        const game = readPgn(text);
        if (!game) {
            say("FEN non valida nell'intestazione del PGN: la partita resta com'era.");
            return;
        }
        const { moves, refused } = game;
        engine.cancel();
        state.startFen = game.startFen;
        state.moves = moves;
        state.viewPly = moves.length;
        state.engineColour = null;
        state.analysing = false;
        state.turnStartedAt = null;
        state.result = null;
        setTimeControl({ kind: 'clock', base: 0, increment: 0 });
        play.findEnd(gameAt(moves.length));
        if (refused !== null) {
            const number = Math.floor(moves.length / 2) + 1;
            say(
                `Mossa illegale nel PGN: "${refused}" (alla mossa ${number}); le ${moves.length} semimosse precedenti restano.`
            );
        } else {
            say(
                `PGN caricato: ${moves.length} semimosse. Scorri le mosse e analizza da quella che vuoi.`
            );
        }
        update();
    }

    function gamePgn() {
        return pgnText(state, location.host || 'Falconte', new Date());
    }

    $('new-game').onclick = () => newGame();
    $('take-back').onclick = takeBack;
    $('flip').onclick = () => {
        board.flip();
        update();
    };
    $('resign').onclick = play.resign;
    $('engine-move').onclick = () => {
        if (state.result) return;
        state.analysing = false;
        state.moves = state.moves.slice(0, state.viewPly);
        // From an analysis or a loaded game, which have no clocks, the chosen time control starts.
        if (state.engineColour === null) {
            const timeControl = chosenTimeControl();
            if (!timeControl) return;
            setTimeControl(timeControl);
        }
        state.engineColour = gameAt(state.viewPly).turn();
        state.turnStartedAt = performance.now();
        backToPlay();
        update();
    };
    $('analyse').onclick = () => {
        state.analysing = !state.analysing;
        if (state.analysing) {
            // Analysis: Falconte plays neither side, its books stay silent and the clocks stop.
            const side = clockedSide();
            if (side) state.clocks[side] = remaining(side);
            state.turnStartedAt = null;
            state.engineColour = null;
            engine.cancel();
            engine.send('setoption name UCI_AnalyseMode value true');
        } else {
            engine.cancel();
        }
        update();
    };
    $('multipv').onchange = () => {
        state.multiPv = Number($('multipv').value);
        if (state.analysing) update();
    };
    $('time-control').onchange = () => {
        $('custom-clock').hidden = $('time-control').value !== 'custom';
        $('custom-movetime').hidden = $('time-control').value !== 'movetime';
    };
    $('set-fen').onclick = setFen;
    $('load-pgn').onclick = () => loadPgn($('pgn').value);
    $('copy-pgn').onclick = async () => {
        const text = gamePgn();
        $('pgn').value = text;
        try {
            await navigator.clipboard.writeText(text);
            say('PGN copiato.');
        } catch {
            $('pgn').select();
            say('PGN nel riquadro: copialo con Ctrl+C.');
        }
    };
    $('download-pgn').onclick = () => {
        const text = gamePgn();
        $('pgn').value = text;
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' }));
        link.download = 'falconte.pgn';
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    };

    return { newGame, gamePgn };
}
