// A UCI engine that misbehaves on purpose, for the tests of the match runner's referee:
//
//   node scriptedEngine.js <mode>
//     first    plays the first legal move chess.js lists, at once
//     slow     thinks until told to stop, then plays the first legal move
//     deaf     answers nothing once asked to go, not even stop or quit
//     illegal  plays a move that no position of a game allows
//     crash    ends with exit code 3 when asked to go
'use strict';

const readline = require('node:readline');
const { Chess } = require('chess.js');

const mode = process.argv[2] || 'first';
let chess = new Chess();
let deaf = false;

function send(line) {
    process.stdout.write(line + '\n');
}

function firstMove() {
    const move = chess.moves({ verbose: true })[0];
    return move ? move.lan : '0000';
}

readline.createInterface({ input: process.stdin }).on('line', (line) => {
    if (deaf) return;
    const words = line.trim().split(/\s+/);
    const command = words[0];
    if (command === 'uci') {
        send(`id name scripted ${mode}`);
        send('option name Threads type spin default 1 min 1 max 256');
        send('uciok');
    } else if (command === 'isready') {
        send('readyok');
    } else if (command === 'setoption' && words[2] !== 'Threads' && words[2] !== 'OwnBook') {
        send(`info string unknown option ${words[2]}`);
    } else if (command === 'position') {
        chess = new Chess();
        const at = words.indexOf('moves');
        if (at > 0) for (const move of words.slice(at + 1)) chess.move(move);
    } else if (command === 'go') {
        if (mode === 'crash') process.exit(3);
        if (mode === 'deaf') deaf = true;
        if (mode === 'slow' || mode === 'deaf') return;
        send('info depth 1 score cp 12 nodes 2000 nps 1000000 time 2 pv ' + firstMove());
        send(`bestmove ${mode === 'illegal' ? 'a1a1' : firstMove()}`);
    } else if (command === 'stop') {
        send(`bestmove ${firstMove()}`);
    } else if (command === 'quit') {
        process.exit(0);
    }
});
