// The list of the game's moves and browsing through it: the buttons, a click on a move, and the
// arrow keys. Browsing only moves state.viewPly; update redraws the board at that ply. The list
// is redrawn only where the moves have changed, and browsing only moves its mark, so that a game
// of thousands of moves is browsed in milliseconds.
import { $ } from './dom.js';
import { state, gameAt } from './game.js';

// What the list shows: the start it was numbered from and its moves.
let shown = { startFen: null, moves: [] };

// The moves from index on, added to the list as one piece of markup: thousands of moves are
// added in one step rather than element by element. SAN has no character HTML would read.
function append(index) {
    const list = $('moves');
    const first = gameAt(0);
    const offset = first.turn() === 'b' ? 1 : 0;
    const span = (i) =>
        `<span data-ply="${i + 1}">${state.moves[i].san.replace(/[<>&"]/g, '')}</span> `;
    let html = '';
    // A Black move after a White one already shown goes into that move's item.
    if (state.moves[index].color === 'b' && list.lastElementChild) {
        list.lastElementChild.insertAdjacentHTML('beforeend', span(index));
        ++index;
    }
    for (let i = index; i < state.moves.length; ++i) {
        if (i === index || state.moves[i].color === 'w') {
            if (i !== index) html += '</li>';
            // The list's numbers are the game's move numbers, also from a set-up position.
            const number = first.moveNumber() + Math.floor((i + offset) / 2);
            const dots = state.moves[i].color === 'b' ? '…' : '';
            html += `<li><b class="number">${number}.${dots}</b> `;
        }
        html += span(i);
    }
    if (html) list.insertAdjacentHTML('beforeend', html + '</li>');
    shown.moves = state.moves.slice();
}

export function showMoves() {
    const list = $('moves');
    // The moves the list already shows as they are in the game stay; the rest are redrawn.
    let same = 0;
    if (shown.startFen === state.startFen)
        while (
            same < shown.moves.length &&
            same < state.moves.length &&
            shown.moves[same] === state.moves[same]
        )
            ++same;
    if (same < shown.moves.length) {
        list.textContent = '';
        shown = { startFen: state.startFen, moves: [] };
    }
    if (shown.moves.length < state.moves.length) append(shown.moves.length);
    const old = list.querySelector('.current');
    if (old) old.classList.remove('current');
    const current = state.viewPly > 0 && list.querySelector(`[data-ply="${state.viewPly}"]`);
    if (!current) return;
    current.classList.add('current');
    // The list scrolls, not the page.
    list.scrollTop = current.offsetTop - list.clientHeight / 2;
}

// Keys typed into these are the field's own; everywhere else the arrows browse the game.
function typing(target) {
    if (!target || !target.closest) return false;
    if (target.closest('textarea, [contenteditable=""], [contenteditable="true"]')) return true;
    const input = target.closest('input');
    return Boolean(input && !['button', 'checkbox', 'radio', 'submit'].includes(input.type));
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
    // On the whole page, a select with the focus included (the arrows would change its choice,
    // which after picking a level or a colour is not what the player is after).
    document.addEventListener('keydown', (event) => {
        if (typing(event.target) || event.altKey || event.ctrlKey || event.metaKey) return;
        const keys = { ArrowLeft: -1, ArrowRight: 1 };
        if (event.key in keys) browse(state.viewPly + keys[event.key]);
        else if (event.key === 'ArrowUp' || event.key === 'Home') browse(0);
        else if (event.key === 'ArrowDown' || event.key === 'End') browse(state.moves.length);
        else return;
        event.preventDefault();
    });
}
