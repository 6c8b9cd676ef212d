// The board: 64 squares, each carrying data-square="e4", the pieces as glyphs, the last move and
// a king in check marked. Moves by click (a piece, then its square) or by drag (pointer events,
// so that fingers work as a mouse does). Which pieces may move and where is asked of the page,
// which asks chess.js; the board only shows and picks.

const GLYPHS = { k: '♚', q: '♛', r: '♜', b: '♝', n: '♞', p: '♟' };
const FILES = 'abcdefgh';

export class Board {
    // callbacks: movable(square) -> bool, targets(square) -> [square], move(from, to),
    // emptyClick(square): a click that picks nothing.
    constructor(element, callbacks) {
        this.element = element;
        this.callbacks = callbacks;
        this.orientation = 'w';
        this.selected = null;
        this.drag = null;
        this.squares = {};
        this.build();
        element.addEventListener('pointerdown', (event) => this.pointerDown(event));
        window.addEventListener('pointermove', (event) => this.pointerMove(event));
        window.addEventListener('pointerup', (event) => this.pointerUp(event));
    }

    build() {
        this.element.textContent = '';
        for (let row = 0; row < 8; ++row) {
            for (let column = 0; column < 8; ++column) {
                const file = this.orientation === 'w' ? column : 7 - column;
                const rank = this.orientation === 'w' ? 7 - row : row;
                const name = FILES[file] + (rank + 1);
                const square = document.createElement('div');
                square.className = 'square ' + ((file + rank) % 2 ? 'light' : 'dark');
                square.dataset.square = name;
                if (column === 0) square.dataset.rank = rank + 1;
                if (row === 7) square.dataset.file = FILES[file];
                this.element.appendChild(square);
                this.squares[name] = square;
            }
        }
    }

    flip() {
        this.orientation = this.orientation === 'w' ? 'b' : 'w';
        this.build();
        if (this.last) this.show(...this.last);
    }

    // pieces: chess.js's board() (rank 8 first); lastMove {from, to} or null; check: the square of
    // the king in check or null.
    show(pieces, lastMove, check) {
        this.last = [pieces, lastMove, check];
        for (const name in this.squares) {
            const square = this.squares[name];
            square.textContent = '';
            square.classList.remove('last', 'check', 'selected', 'target');
        }
        for (const row of pieces)
            for (const piece of row) {
                if (!piece) continue;
                const glyph = document.createElement('span');
                glyph.className = 'piece ' + (piece.color === 'w' ? 'white' : 'black');
                glyph.dataset.piece = piece.color + piece.type.toUpperCase();
                glyph.textContent = GLYPHS[piece.type] + '\uFE0E';
                this.squares[piece.square].appendChild(glyph);
            }
        if (lastMove) {
            this.squares[lastMove.from].classList.add('last');
            this.squares[lastMove.to].classList.add('last');
        }
        if (check) this.squares[check].classList.add('check');
        // A piece picked up stays picked up through a redraw that leaves it free to move (the
        // engine starting, a clock), so that the second click of a move still finds it.
        this.select(this.selected && this.callbacks.movable(this.selected) ? this.selected : null);
    }

    select(name) {
        for (const square of Object.values(this.squares))
            square.classList.remove('selected', 'target');
        this.selected = name;
        if (!name) return;
        this.squares[name].classList.add('selected');
        for (const target of this.callbacks.targets(name))
            this.squares[target].classList.add('target');
    }

    squareAt(x, y) {
        const element = document.elementFromPoint(x, y);
        const square = element && element.closest('[data-square]');
        return square && this.element.contains(square) ? square.dataset.square : null;
    }

    pointerDown(event) {
        const squareElement = event.target.closest('[data-square]');
        if (!squareElement) return;
        const name = squareElement.dataset.square;
        if (this.selected && this.callbacks.targets(this.selected).includes(name)) {
            const from = this.selected;
            this.select(null);
            this.callbacks.move(from, name);
            return;
        }
        if (!this.callbacks.movable(name)) {
            this.select(null);
            this.callbacks.emptyClick(name);
            return;
        }
        this.select(name);
        const piece = squareElement.querySelector('.piece');
        if (!piece) return;
        event.preventDefault();
        const ghost = piece.cloneNode(true);
        ghost.classList.add('ghost');
        ghost.style.fontSize = getComputedStyle(piece).fontSize;
        document.body.appendChild(ghost);
        piece.classList.add('lifted');
        this.drag = { from: name, ghost, piece, startX: event.clientX, startY: event.clientY };
        this.placeGhost(event);
    }

    placeGhost(event) {
        const ghost = this.drag.ghost;
        ghost.style.left = event.clientX - ghost.offsetWidth / 2 + 'px';
        ghost.style.top = event.clientY - ghost.offsetHeight / 2 + 'px';
    }

    pointerMove(event) {
        if (this.drag) this.placeGhost(event);
    }

    pointerUp(event) {
        if (!this.drag) return;
        const { from, ghost, piece } = this.drag;
        this.drag = null;
        ghost.remove();
        piece.classList.remove('lifted');
        const to = this.squareAt(event.clientX, event.clientY);
        // Released on its own square: a click, the piece stays selected for a second click.
        if (!to || to === from) return;
        if (this.callbacks.targets(from).includes(to)) {
            this.select(null);
            this.callbacks.move(from, to);
        }
    }
}
