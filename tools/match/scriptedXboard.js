// An xboard engine that misbehaves on purpose, for the tests of the xboard driver:
//
//   node scriptedXboard.js <handshake> <reply>
//
// handshake, a comma-separated list:
//   plain     feature ping=1 memory=1 done=1 at once (also when the list holds only other words)
//   usermove  asks for usermove=1 and then refuses a move without the prefix
//   san       asks for san=1 and then refuses moves in coordinates
//   slow      done=0 at once, the rest of the features and done=1 after 1.5 s; every command but
//             accepted/rejected before that is refused
//   silent    protocol 1: no features at all, an error for protover
//   stall     as GNU Chess starts: the lines that come in its first 300 ms are read only when
//             another line comes after them
// reply, what it does when it is to move:
//   first     "move" and the first legal move chess.js lists, in coordinates
//   sanreply  the same in SAN
//   old       "My move is : X" as white, "N. ... X" as black
//   claimfirst  a result claim, then the move
//   illegal   a move no position allows
//   refuse    "Illegal move" for every move of the opponent's it is given to answer
//   crash     ends with exit code 3
//   resign    resigns
//   claim     claims a draw instead of moving
//   hang      says nothing
// It keeps the protocol: a move or go without "time" since its last move is refused, and so is
// any command it does not know.
'use strict';

const readline = require('node:readline');
const { Chess } = require('chess.js');

const handshake = (process.argv[2] || 'plain').split(',');
const reply = process.argv[3] || 'first';
const wants = (word) => handshake.includes(word);
const COORDINATES = /^[a-h][1-8][a-h][1-8][qrbn]?$/;
const MOVE = /^([a-h][1-8][a-h][1-8][qrbn]?|[NBRQK]?[a-h]?[1-8]?x?[a-h][1-8](=[NBRQ])?[+#]?|O-O(-O)?[+#]?)$/;

let chess = new Chess();
let forced = false;
let clocked = false;
let ready = !wants('slow');
let accepted = new Set();

function send(line) {
    process.stdout.write(line + '\n');
}

function features() {
    const list = ['myname="scripted xboard"', 'ping=1', 'memory=1', 'option="Level -spin 1 1 9"'];
    if (wants('usermove')) list.push('usermove=1');
    if (wants('san')) list.push('san=1');
    return list.join(' ');
}

function move() {
    if (!clocked) {
        send('Error (no clock): go');
        return;
    }
    clocked = false;
    if (reply === 'crash') process.exit(3);
    if (reply === 'hang') return;
    if (reply === 'resign') return send('resign');
    if (reply === 'claim') return send('1/2-1/2 {Draw by repetition}');
    const legal = chess.moves({ verbose: true })[0];
    if (reply === 'illegal') return send('move a1a1');
    const number = chess.moveNumber();
    const white = chess.turn() === 'w';
    chess.move(legal);
    if (reply === 'claimfirst') send('1-0 {White mates}');
    if (reply === 'sanreply') send(`move ${legal.san}`);
    else if (reply === 'old') send(white ? `My move is : ${legal.lan}` : `${number}. ... ${legal.lan}`);
    else send(`move ${legal.lan}`);
}

// A move of the opponent's: in coordinates or SAN as the engine asked.
function usermove(text) {
    const san = accepted.has('san');
    if (san === COORDINATES.test(text)) return send(`Illegal move (wrong notation): ${text}`);
    try {
        chess.move(text, { strict: san });
    } catch (error) {
        return send(`Illegal move: ${text}`);
    }
    if (forced) return;
    if (reply === 'refuse') return send(`Illegal move: ${text}`);
    move();
}

if (!ready) {
    setTimeout(() => {
        send(`feature ${features()}`);
        send('feature done=1');
        ready = true;
    }, 1500);
}

const startedAt = Date.now();
let stalled = [];

readline.createInterface({ input: process.stdin }).on('line', (line) => {
    if (stalled) {
        if (wants('stall') && Date.now() - startedAt < 300) {
            stalled.push(line);
            return;
        }
        const lines = stalled;
        stalled = null;
        lines.forEach(handle);
    }
    handle(line);
});

function handle(line) {
    const words = line.trim().split(/\s+/);
    const verb = words[0];
    if (verb === '') return;
    if (verb === 'accepted' || verb === 'rejected') {
        if (verb === 'accepted') accepted.add(words[1]);
        return;
    }
    if (verb === 'quit') process.exit(0);
    if (verb === 'xboard') return;
    if (verb === 'protover') {
        if (wants('silent')) return send(`Error (unknown command): ${line}`);
        if (wants('slow')) return send('feature done=0');
        return send(`feature ${features()} done=1`);
    }
    if (!ready) return send(`Error (handshake not done): ${line}`);
    if (verb === 'new') {
        chess = new Chess();
        forced = false;
    } else if (verb === 'force') {
        forced = true;
    } else if (verb === 'go') {
        forced = false;
        move();
    } else if (verb === 'time') {
        clocked = true;
    } else if (verb === 'ping') {
        send(`pong ${words[1]}`);
    } else if (verb === 'usermove') {
        if (!accepted.has('usermove')) return send(`Error (unknown command): ${line}`);
        usermove(words[1]);
    } else if (['memory', 'easy', 'post', 'level', 'otim', 'option'].includes(verb)) {
        // understood, and nothing to do for a scripted engine
    } else if (!accepted.has('usermove') && MOVE.test(verb)) {
        usermove(verb);
    } else {
        send(`Error (unknown command): ${line}`);
    }
}
