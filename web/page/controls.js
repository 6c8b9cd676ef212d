// The panel's buttons and fields: a new game, take-back, flipping the board, resigning, Falconte
// playing from the position shown, analysis, a position from FEN and a game from or to PGN, and
// the choices of colour, time and strength. Each changes the game, then leaves the rest to
// update, the page's redraw. What the player typed or pasted is checked whole before the game is
// touched: a refusal says why and leaves the game, its clocks and the settings as they were.
import { $, say } from './dom.js';
import { START_FEN, state, gameAt, checkFen } from './game.js';
import { readTimeControl, setTimeControl, clockedSide, remaining } from './clock.js';
import { readPgn, playGame, gameLabel, pgnText } from './pgn.js';
import { saveSettings, restoreSettings } from './storage.js';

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

// The controls whose values are the player's settings, kept across reloads.
const SETTINGS = [
    'colour',
    'time-control',
    'custom-minutes',
    'custom-increment',
    'movetime-seconds',
    'strength',
    'multipv',
];

function showTimeFields() {
    $('custom-clock').hidden = $('time-control').value !== 'custom';
    $('custom-movetime').hidden = $('time-control').value !== 'movetime';
}

export function bindControls({ engine, board, play, update }) {
    // Falconte plays again after an analysis: its books speak, one line, and the lines go.
    function backToPlay() {
        engine.send('setoption name UCI_AnalyseMode value false');
        engine.send('setoption name MultiPV value 1');
        $('lines').textContent = '';
    }

    // Falconte's side as the colour control says, the board turned to the player's side.
    function takeColour() {
        state.engineColour = $('colour').value === 'w' ? 'b' : 'w';
        if ((board.orientation === 'w') !== (state.engineColour === 'b')) board.flip();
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
        takeColour();
        setTimeControl(timeControl);
        // The clocks wait for the first move.
        state.turnStartedAt = null;
        backToPlay();
        say('');
        update();
        return true;
    }

    // A game against Falconte in which nobody has moved yet takes the choices at once.
    function notStarted() {
        return state.engineColour !== null && state.moves.length === 0 && !state.result;
    }

    // A changed setting: kept, and applied to the game at once if it has not started, else to
    // the next one (strength, colour and time are a game's terms).
    function settingChanged(apply) {
        saveSettings(Object.fromEntries(SETTINGS.map((id) => [id, $(id).value])));
        if (!apply) return;
        if (!notStarted()) {
            say('Vale dalla prossima partita: premi "Nuova partita" per applicarlo ora.');
            return;
        }
        // The engine may be thinking of its first move: it starts again on the new terms.
        engine.cancel();
        if (apply() === false) return;
        say('');
        update();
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
        // Back at the start the clocks wait for the first move again.
        if (state.engineColour !== null)
            state.turnStartedAt = state.moves.length > 0 ? performance.now() : null;
        say('');
        update();
    }

    function setFen() {
        const checked = checkFen($('fen').value);
        if (checked.error) {
            say(`FEN non valida: ${checked.error}. La partita resta com'era.`);
            return;
        }
        if (newGame(checked.fen)) {
            // Falconte plays the side that is not to move, so the user moves first from the new
            // position; "Falconte muove da qui" hands it the move.
            state.engineColour = checked.fen.split(' ')[1] === 'w' ? 'b' : 'w';
            update();
        }
    }

    // The games of the last PGN that held several, offered in #pgn-games.
    let offered = [];

    function offerGames(games) {
        offered = games;
        const list = $('pgn-games');
        list.textContent = '';
        const prompt = document.createElement('option');
        prompt.value = '';
        prompt.textContent = `Scegli una delle ${games.length} partite…`;
        list.appendChild(prompt);
        games.forEach((game, index) => {
            const option = document.createElement('option');
            option.value = String(index);
            option.textContent = `${index + 1}. ${gameLabel(game)}`;
            list.appendChild(option);
        });
        list.hidden = false;
    }

    // A game read from PGN, to browse and analyse: nobody plays it and it has no clocks.
    function loadGame(game) {
        const played = playGame(game);
        if (played.error) {
            say(`PGN rifiutato: ${played.error}. La partita resta com'era.`);
            return;
        }
        const { moves } = played;
        engine.cancel();
        state.startFen = played.startFen;
        state.moves = moves;
        state.viewPly = moves.length;
        state.engineColour = null;
        state.analysing = false;
        state.turnStartedAt = null;
        state.result = null;
        setTimeControl({ kind: 'clock', base: 0, increment: 0 });
        play.findEnd(gameAt(moves.length));
        say(
            `PGN caricato: ${moves.length} semimosse. Scorri le mosse e analizza da quella che vuoi.`
        );
        update();
    }

    function loadPgn(text) {
        const read = readPgn(text);
        if (read.error) {
            say(`PGN rifiutato: ${read.error}. La partita resta com'era.`);
            return;
        }
        if (read.games.length > 1) {
            offerGames(read.games);
            say(`Il PGN contiene ${read.games.length} partite: scegli dall'elenco quale caricare.`);
            return;
        }
        $('pgn-games').hidden = true;
        loadGame(read.games[0]);
    }

    function gamePgn() {
        return pgnText(state, location.host || 'Falconte', new Date());
    }

    // The settings as they were left.
    const settings = restoreSettings() || {};
    for (const id of SETTINGS) {
        const element = $(id);
        const fallback = element.value;
        if (typeof settings[id] === 'string') element.value = settings[id];
        // A value the control no longer offers (an older page's) leaves the default.
        if (element.value !== settings[id]) element.value = fallback;
    }
    state.multiPv = Number($('multipv').value);
    showTimeFields();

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
        settingChanged(null);
        if (state.analysing) update();
    };
    $('strength').onchange = () =>
        settingChanged(() => {
            for (const command of strengthCommands($('strength').value)) engine.send(command);
        });
    $('colour').onchange = () => settingChanged(takeColour);
    const timeChanged = () =>
        settingChanged(() => {
            const timeControl = chosenTimeControl();
            if (!timeControl) return false;
            setTimeControl(timeControl);
        });
    $('time-control').onchange = () => {
        showTimeFields();
        timeChanged();
    };
    for (const id of ['custom-minutes', 'custom-increment', 'movetime-seconds'])
        $(id).onchange = timeChanged;
    $('set-fen').onclick = setFen;
    $('load-pgn').onclick = () => loadPgn($('pgn').value);
    $('pgn-games').onchange = () => {
        const game = offered[Number($('pgn-games').value)];
        if ($('pgn-games').value !== '' && game) loadGame(game);
    };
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
