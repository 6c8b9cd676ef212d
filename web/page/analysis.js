// The engine's analysis of the position shown: its lines as it thinks, each a score for White and
// the moves in the game's notation. Scores and lines are written by functions of their own, which
// any other view of the engine's thinking shows the same way.
import { Chess } from './chess.js';
import { $ } from './dom.js';
import { state, gameAt, positionCommand } from './game.js';
import { parseInfo } from './uciInfo.js';

export function scoreText(score, whiteToMove) {
    // The engine's score is the side to move's; shown for White, as boards do.
    const sign = whiteToMove ? 1 : -1;
    if (score.unit === 'mate') return `#${sign * score.value}`;
    const pawns = (sign * score.value) / 100;
    return (pawns > 0 ? '+' : '') + pawns.toFixed(2);
}

// The pv's moves in SAN from fenBefore, numbered; it stops at a move that is not legal there.
export function sanLine(fenBefore, pv) {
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

// An info line that is a line of play, or null: it has a score and a pv, and it does not report
// the move being searched. An engine that shows one line leaves multipv out: that is the first.
export function analysisInfo(line) {
    const info = parseInfo(line);
    if (!info.pv || !info.score || 'currmove' in info) return null;
    return { ...info, multipv: info.multipv ?? 1 };
}

// The position the lines on show belong to.
let linesFen = null;

// Lines stay only beside their position: once the analysis has stopped, browsing elsewhere
// clears them rather than leave another position's lines beside the board.
export function dropStaleLines(fen) {
    if (linesFen !== fen) $('lines').textContent = '';
}

// Starts the engine on the position shown, its lines replacing the list's as they come.
export function analyse(engine) {
    const ply = state.viewPly;
    const chess = gameAt(ply);
    const fen = chess.fen();
    const lines = [];
    $('lines').textContent = '';
    linesFen = fen;
    engine.cancel();
    // A position without a move to analyse: the lines stay empty.
    if (chess.isGameOver()) return;
    engine.send(`setoption name MultiPV value ${state.multiPv}`);
    engine.go(positionCommand(ply), 'infinite', {
        onInfo(line) {
            const info = analysisInfo(line);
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
