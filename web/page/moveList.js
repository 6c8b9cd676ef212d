// The list of the game's moves and browsing through it: the buttons, a click on a move, and the
// arrow keys. Browsing only moves state.viewPly; update redraws the board at that ply.
import { $ } from './dom.js';
import { state, gameAt } from './game.js';

export function showMoves() {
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

export function bindBrowsing(update) {
    function browse(ply) {
        state.viewPly = Math.max(0, Math.min(state.moves.length, ply));
        update();
    }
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
}
