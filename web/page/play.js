// Playing the game: the human's moves from the board (with the promotion dialog), Falconte's
// answers, and the end of the game by the rules, by the clock or by resignation. update is the
// page's redraw, which also decides what the engine does next.
import { $, say } from './dom.js';
import {
    state,
    gameAt,
    atEnd,
    humanToMove,
    colourName,
    positionCommand,
    threefold,
} from './game.js';
import { chargeClock, clockedSide, remaining, goLimits } from './clock.js';

export function createPlay({ engine, update }) {
    // What the board asks before a piece moves, and where the move it picks goes.
    const boardInput = {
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
    };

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

    // Ends the game when the rules end it in the position of chess, the game's last.
    function findEnd(chess) {
        const mover = chess.turn() === 'w' ? 'b' : 'w';
        if (chess.isCheckmate())
            endGame(
                `Scacco matto: vince ${colourName(mover)}.`,
                mover === 'w' ? '1-0' : '0-1',
                'normal'
            );
        else if (chess.isStalemate()) endGame('Stallo: patta.', '1/2-1/2', 'normal');
        else if (threefold(state.moves.length))
            endGame('Triplice ripetizione: patta.', '1/2-1/2', 'normal');
        else if (chess.isDrawByFiftyMoves())
            endGame('Regola delle cinquanta mosse: patta.', '1/2-1/2', 'normal');
        else if (chess.isInsufficientMaterial())
            endGame('Materiale insufficiente: patta.', '1/2-1/2', 'normal');
    }

    function endGame(text, score, termination) {
        // The clock of the side to move stops where it stands.
        const side = clockedSide();
        if (side) state.clocks[side] = Math.max(0, remaining(side));
        state.result = { text, score, termination };
        engine.cancel();
        update();
    }

    function loseOnTime(side) {
        state.clocks[side] = 0;
        endGame(
            `Tempo scaduto: ${colourName(side)} perde.`,
            side === 'w' ? '0-1' : '1-0',
            'time forfeit'
        );
    }

    function resign() {
        if (state.result || state.engineColour === null) return;
        const human = state.engineColour === 'w' ? 'b' : 'w';
        endGame(
            `${colourName(human)} abbandona: vince Falconte.`,
            human === 'w' ? '0-1' : '1-0',
            'normal'
        );
    }

    // Falconte's move at the end of the game; dropped if the game has changed by the time it comes.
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

    return { boardInput, findEnd, loseOnTime, resign, engineMove };
}
