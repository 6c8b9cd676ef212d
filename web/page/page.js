// The page: a game against Falconte or an analysis, kept as a starting position and a list of
// moves. chess.js checks the page's own move input, writes the notation and says when a game has
// ended; the engine, in its Web Worker, chooses its moves and analyses.
import { Chess, validateFen } from './chess.js';
import { Board } from './board.js';
import { EngineClient, parseInfo } from './engine.js';

const START_FEN = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const $ = (id) => document.getElementById(id);

// The game: its first position, its moves (chess.js's verbose moves), the ply shown on the board
// (browsing the list moves it back), the side Falconte plays (null: nobody, as in analysis), the
// time control and the clocks, and the result once it has ended.
const state = {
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

const engine = new EngineClient({ onFailure: (reason) => say(`Errore del motore: ${reason}`) });

// The whole game as chess.js sees it (for the rules that need the history: repetition).
function gameAt(ply) {
    const chess = new Chess(state.startFen);
    for (const move of state.moves.slice(0, ply)) chess.move(move);
    return chess;
}

function say(text) {
    $('message').textContent = text;
}

function colourName(colour) {
    return colour === 'w' ? 'il Bianco' : 'il Nero';
}

function atEnd() {
    return state.viewPly === state.moves.length;
}

// The human may move the side to move when the game goes on and it is not Falconte's side.
function humanToMove(chess) {
    return !state.result && atEnd() && chess.turn() !== state.engineColour;
}

// Board input
const board = new Board($('board'), {
    movable(square) {
        const chess = gameAt(state.viewPly);
        const piece = chess.get(square);
        // Browsing while nobody plays: the moves after the shown one give way to the new one.
        const mayMove = state.engineColour === null ? !state.result : humanToMove(chess);
        return Boolean(piece && mayMove && piece.color === chess.turn());
    },
    targets(square) {
        const chess = gameAt(state.viewPly);
        return [...new Set(chess.moves({ square, verbose: true }).map((move) => move.to))];
    },
    move(from, to) {
        humanMove(from, to);
    },
    emptyClick(square) {
        const chess = gameAt(state.viewPly);
        const piece = chess.get(square);
        if (state.result) say('La partita è finita: inizia una nuova partita.');
        else if (!atEnd() && state.engineColour !== null)
            say('Stai guardando una mossa passata: torna alla fine (▶|) per giocare.');
        else if (!piece) say(`La casella ${square} è vuota: scegli un tuo pezzo.`);
        else if (chess.turn() === state.engineColour)
            say('Tocca a Falconte: attendi la sua mossa.');
        else say(`Su ${square} c'è un pezzo dell'avversario: scegli un tuo pezzo.`);
    },
});

function choosePromotion() {
    const dialog = $('promotion');
    dialog.hidden = false;
    return new Promise((resolve) => {
        dialog.onclick = (event) => {
            const piece = event.target.dataset && event.target.dataset.piece;
            if (!piece) return;
            dialog.hidden = true;
            resolve(piece);
        };
    });
}

async function humanMove(from, to) {
    const chess = gameAt(state.viewPly);
    const candidates = chess.moves({ square: from, verbose: true }).filter((m) => m.to === to);
    if (candidates.length === 0) {
        say('Mossa illegale.');
        return;
    }
    let promotion;
    if (candidates[0].promotion) {
        promotion = await choosePromotion();
        // The position may have changed while the dialog was open (a new game).
        if (gameAt(state.viewPly).fen() !== chess.fen()) return;
    }
    say('');
    // A move from a position further back replaces the moves after it.
    state.moves = state.moves.slice(0, state.viewPly);
    playMove({ from, to, promotion });
}

// Plays a move at the end of the game, for either side; runs the clocks and looks for the end.
function playMove(move) {
    const chess = gameAt(state.moves.length);
    let played;
    try {
        played = chess.move(move);
    } catch {
        say(`Mossa rifiutata: ${move.from}${move.to}${move.promotion || ''}`);
        return false;
    }
    chargeClock(played.color);
    state.moves.push(played);
    state.viewPly = state.moves.length;
    findEnd(chess);
    update();
    return true;
}

// Clocks
function chargeClock(colour) {
    if (state.timeControl.kind !== 'clock' || state.turnStartedAt === null) return;
    const now = performance.now();
    state.clocks[colour] -= now - state.turnStartedAt;
    state.clocks[colour] += state.timeControl.increment;
    state.turnStartedAt = now;
}

function remaining(colour) {
    const chess = gameAt(state.moves.length);
    let left = state.clocks[colour];
    if (!state.result && state.turnStartedAt !== null && chess.turn() === colour)
        left -= performance.now() - state.turnStartedAt;
    return left;
}

function clockText(ms) {
    const tenths = Math.max(0, Math.ceil(ms / 100));
    const minutes = Math.floor(tenths / 600);
    const seconds = Math.floor((tenths % 600) / 10);
    const text = `${minutes}:${String(seconds).padStart(2, '0')}`;
    return ms < 20000 ? `${text}.${tenths % 10}` : text;
}

function showClocks() {
    const bottom = board.orientation;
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

setInterval(() => {
    showClocks();
    if (state.result || state.timeControl.kind !== 'clock' || state.turnStartedAt === null) return;
    const side = gameAt(state.moves.length).turn();
    if (remaining(side) <= 0) {
        state.clocks[side] = 0;
        endGame(
            `Tempo scaduto: ${colourName(side)} perde.`,
            side === 'w' ? '0-1' : '1-0',
            'time forfeit'
        );
    }
}, 100);

// The end of a game
function findEnd(chess) {
    const mover = chess.turn() === 'w' ? 'b' : 'w';
    if (chess.isCheckmate())
        endGame(
            `Scacco matto: vince ${colourName(mover)}.`,
            mover === 'w' ? '1-0' : '0-1',
            'normal'
        );
    else if (chess.isStalemate()) endGame('Stallo: patta.', '1/2-1/2', 'normal');
    else if (chess.isThreefoldRepetition())
        endGame('Triplice ripetizione: patta.', '1/2-1/2', 'normal');
    else if (chess.isDrawByFiftyMoves())
        endGame('Regola delle cinquanta mosse: patta.', '1/2-1/2', 'normal');
    else if (chess.isInsufficientMaterial())
        endGame('Materiale insufficiente: patta.', '1/2-1/2', 'normal');
}

function endGame(text, score, termination) {
    // The clock of the side to move stops where it stands.
    if (state.timeControl.kind === 'clock' && state.turnStartedAt !== null) {
        const side = gameAt(state.moves.length).turn();
        state.clocks[side] = Math.max(0, remaining(side));
    }
    state.result = { text, score, termination };
    engine.cancel();
    update();
}

// The engine
function positionCommand(ply) {
    const start = state.startFen === START_FEN ? 'startpos' : `fen ${state.startFen}`;
    const moves = state.moves.slice(0, ply).map((m) => m.from + m.to + (m.promotion || ''));
    return moves.length ? `${start} moves ${moves.join(' ')}` : start;
}

// What the strength setting asks of the engine: full strength, or a level by its rating.
function strengthCommands(value) {
    if (value === 'full') return ['setoption name UCI_LimitStrength value false'];
    return ['setoption name UCI_LimitStrength value true', `setoption name UCI_Elo value ${value}`];
}

function goLimits() {
    const tc = state.timeControl;
    if (tc.kind === 'movetime') return `movetime ${tc.moveTime}`;
    const w = Math.max(1, Math.round(remaining('w')));
    const b = Math.max(1, Math.round(remaining('b')));
    return `wtime ${w} btime ${b} winc ${tc.increment} binc ${tc.increment}`;
}

function engineMove() {
    const ply = state.moves.length;
    $('status').textContent = 'Falconte pensa…';
    engine.go(positionCommand(ply), goLimits(), {
        onBestMove(best) {
            $('status').textContent = 'Pronto';
            if (state.result || state.moves.length !== ply || best === '0000') return;
            const move = { from: best.slice(0, 2), to: best.slice(2, 4), promotion: best[4] };
            if (!playMove(move))
                say(`Falconte ha proposto una mossa che la pagina rifiuta: ${best}`);
        },
    });
}

function scoreText(score, whiteToMove) {
    // The engine's score is the side to move's; shown for White, as boards do.
    const sign = whiteToMove ? 1 : -1;
    if (score.mate !== undefined) return `#${sign * score.mate}`;
    const pawns = (sign * score.cp) / 100;
    return (pawns > 0 ? '+' : '') + pawns.toFixed(2);
}

function sanLine(fenBefore, pv) {
    const chess = new Chess(fenBefore);
    const words = [];
    for (const uci of pv) {
        let move;
        try {
            move = chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
        } catch {
            break;
        }
        const number = chess.moveNumber();
        if (move.color === 'w') words.push(`${number}. ${move.san}`);
        else words.push(words.length === 0 ? `${number - 1}… ${move.san}` : move.san);
    }
    return words.join(' ');
}

function analyse() {
    const ply = state.viewPly;
    const chess = gameAt(ply);
    const fen = chess.fen();
    const lines = [];
    $('lines').textContent = '';
    engine.cancel();
    // A position without a move to analyse: the lines stay empty.
    if (chess.isGameOver()) return;
    engine.send(`setoption name MultiPV value ${state.multiPv}`);
    engine.go(positionCommand(ply), 'infinite', {
        onInfo(line) {
            const info = parseInfo(line);
            if (!info || info.multipv > state.multiPv) return;
            lines[info.multipv - 1] =
                `${scoreText(info.score, chess.turn() === 'w')} (prof. ${info.depth}) ${sanLine(fen, info.pv)}`;
            const list = $('lines');
            list.textContent = '';
            for (const text of lines) {
                const item = document.createElement('li');
                item.textContent = text || '…';
                list.appendChild(item);
            }
        },
    });
}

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
    showClocks();
    $('result').textContent = state.result ? `${state.result.text} (${state.result.score})` : '';
    $('fen').value = chess.fen();
    $('analyse').textContent = state.analysing ? "Ferma l'analisi" : "Avvia l'analisi";
    if (state.analysing) {
        analyse();
        return;
    }
    const end = gameAt(state.moves.length);
    if (!state.result && end.turn() === state.engineColour) {
        if (engine.idle() || engine.searches.every((s) => s.cancelled)) engineMove();
    } else {
        engine.cancel();
        $('status').textContent = engine.unavailable ? 'Motore non disponibile' : 'Pronto';
    }
}

function showMoves() {
    const list = $('moves');
    list.textContent = '';
    const first = gameAt(0);
    let item = null;
    state.moves.forEach((move, index) => {
        if (!item || move.color === 'w') {
            item = document.createElement('li');
            // The list's numbers are the game's move numbers, also from a set-up position.
            item.value =
                first.moveNumber() + Math.floor((index + (first.turn() === 'b' ? 1 : 0)) / 2);
            if (move.color === 'b') item.appendChild(document.createTextNode('… '));
            list.appendChild(item);
        }
        const span = document.createElement('span');
        span.textContent = move.san;
        span.dataset.ply = index + 1;
        if (index + 1 === state.viewPly) span.className = 'current';
        item.appendChild(span);
        item.appendChild(document.createTextNode(' '));
    });
    const current = list.querySelector('.current');
    // The list scrolls, not the page.
    if (current) list.scrollTop = current.offsetTop - list.clientHeight / 2;
}

function browse(ply) {
    state.viewPly = Math.max(0, Math.min(state.moves.length, ply));
    update();
}

// Controls
function readTimeControl() {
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

function newGame(startFen = START_FEN) {
    const timeControl = readTimeControl();
    if (!timeControl) {
        say('Tempo non valido: indica minuti e secondi maggiori di zero.');
        return false;
    }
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
    state.timeControl = timeControl;
    state.clocks = { w: timeControl.base || 0, b: timeControl.base || 0 };
    state.turnStartedAt = performance.now();
    if ((board.orientation === 'w') !== (state.engineColour === 'b')) board.flip();
    engine.send('setoption name UCI_AnalyseMode value false');
    engine.send('setoption name MultiPV value 1');
    $('lines').textContent = '';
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
    if (state.engineColour !== null && lastColour === state.engineColour && state.moves.length > 1)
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

// A PGN's tags and moves, read move by move so that the moves before an illegal one stand.
function loadPgn(text) {
    const tags = {};
    for (const match of text.matchAll(/\[\s*(\w+)\s+"((?:[^"\\]|\\.)*)"\s*\]/g))
        tags[match[1]] = match[2];
    let body = text
        .replace(/\[[^\]]*\]/g, ' ')
        .replace(/\{[^}]*\}/g, ' ')
        .replace(/;[^\n]*/g, ' ');
    // Variations, nested: drop the innermost until none is left.
    while (/\([^()]*\)/.test(body)) body = body.replace(/\([^()]*\)/g, ' ');
    const tokens = body
        .split(/\s+/)
        .map((t) => t.replace(/^\d+\.+/, ''))
        .filter((t) => t && !/^\$\d+$/.test(t) && !/^(1-0|0-1|1\/2-1\/2|\*)$/.test(t));
    const startFen = tags.FEN || START_FEN;
    if (tags.FEN && !validateFen(startFen).ok) {
        say("FEN non valida nell'intestazione del PGN: la partita resta com'era.");
        return;
    }
    const chess = new Chess(startFen);
    const moves = [];
    let refused = null;
    for (const token of tokens) {
        try {
            moves.push(chess.move(token.replace(/[!?]+$/, '')));
        } catch {
            refused = token;
            break;
        }
    }
    engine.cancel();
    state.startFen = new Chess(startFen).fen();
    state.moves = moves;
    state.viewPly = moves.length;
    state.engineColour = null;
    state.analysing = false;
    state.turnStartedAt = null;
    state.result = null;
    state.timeControl = { kind: 'clock', base: 0, increment: 0 };
    state.clocks = { w: 0, b: 0 };
    findEnd(gameAt(moves.length));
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

function pgnText() {
    const chess = new Chess(state.startFen);
    for (const move of state.moves) chess.move(move);
    const today = new Date();
    const human = 'Giocatore';
    const date = `${today.getFullYear()}.${String(today.getMonth() + 1).padStart(2, '0')}.${String(today.getDate()).padStart(2, '0')}`;
    const tc = state.timeControl;
    chess.setHeader('Event', 'Partita contro Falconte');
    chess.setHeader('Site', location.host || 'Falconte');
    chess.setHeader('Date', date);
    chess.setHeader('White', state.engineColour === 'w' ? 'Falconte' : human);
    chess.setHeader('Black', state.engineColour === 'b' ? 'Falconte' : human);
    chess.setHeader('Result', state.result ? state.result.score : '*');
    // Seconds plus increment, or for a fixed time per move one move per period of that time.
    if (tc.kind === 'movetime') chess.setHeader('TimeControl', `1/${tc.moveTime / 1000}`);
    else if (tc.base > 0)
        chess.setHeader('TimeControl', `${tc.base / 1000}+${tc.increment / 1000}`);
    if (state.result) chess.setHeader('Termination', state.result.termination);
    return chess.pgn();
}

$('new-game').onclick = () => newGame();
$('take-back').onclick = takeBack;
$('flip').onclick = () => {
    board.flip();
    update();
};
$('resign').onclick = () => {
    if (state.result || state.engineColour === null) return;
    const human = state.engineColour === 'w' ? 'b' : 'w';
    endGame(
        `${colourName(human)} abbandona: vince Falconte.`,
        human === 'w' ? '0-1' : '1-0',
        'normal'
    );
};
$('engine-move').onclick = () => {
    if (state.result) return;
    state.analysing = false;
    state.moves = state.moves.slice(0, state.viewPly);
    // From an analysis or a loaded game, which have no clocks, the chosen time control starts.
    if (state.engineColour === null) {
        const timeControl = readTimeControl();
        if (!timeControl) {
            say('Tempo non valido: indica minuti e secondi maggiori di zero.');
            return;
        }
        state.timeControl = timeControl;
        state.clocks = { w: timeControl.base || 0, b: timeControl.base || 0 };
    }
    state.engineColour = gameAt(state.viewPly).turn();
    state.turnStartedAt = performance.now();
    engine.send('setoption name UCI_AnalyseMode value false');
    engine.send('setoption name MultiPV value 1');
    $('lines').textContent = '';
    update();
};
$('analyse').onclick = () => {
    state.analysing = !state.analysing;
    if (state.analysing) {
        // Analysis: Falconte plays neither side, its books stay silent and the clocks stop.
        if (state.timeControl.kind === 'clock' && state.turnStartedAt !== null) {
            const side = gameAt(state.moves.length).turn();
            state.clocks[side] = remaining(side);
        }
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
    const text = pgnText();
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
    const text = pgnText();
    $('pgn').value = text;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' }));
    link.download = 'falconte.pgn';
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
};
$('first').onclick = () => browse(0);
$('back').onclick = () => browse(state.viewPly - 1);
$('forward').onclick = () => browse(state.viewPly + 1);
$('last').onclick = () => browse(state.moves.length);
$('moves').onclick = (event) => {
    if (event.target.dataset.ply) browse(Number(event.target.dataset.ply));
};
document.addEventListener('keydown', (event) => {
    if (event.target.closest('input, textarea, select')) return;
    const keys = { ArrowLeft: -1, ArrowRight: 1 };
    if (event.key in keys) browse(state.viewPly + keys[event.key]);
    else if (event.key === 'ArrowUp' || event.key === 'Home') browse(0);
    else if (event.key === 'ArrowDown' || event.key === 'End') browse(state.moves.length);
    else return;
    event.preventDefault();
});

// For tests and users' scripts: the engine (its idle state, stop latencies) and the game.
window.falconte = { engine, state, pgnText };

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
