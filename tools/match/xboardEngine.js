// One xboard (Chess Engine Communication Protocol, version 2, or the older version 1) engine
// process, driven as the match runner drives a UCI engine: a handshake, a new game with the
// runner's clock, and one move asked for at a time, each within the time the mover has left.
//
// The game runs the way xboard itself runs one: the opening is fed in force mode, "go" sets the
// engine to play the side to move, and from then on each of the opponent's moves, preceded by both
// clocks ("time" is the engine's own, "otim" the opponent's, in centiseconds), is answered by the
// engine's move. That is the path every xboard engine is made for; force mode at every move is
// not, as old engines lose track of their colour in it.
'use strict';

const { EngineProcess } = require('./engineProcess');

// A protocol 2 engine lists its features at once; one that has said nothing within this time is
// taken to speak protocol 1, as xboard takes it.
const FEATURES_MS = 2000;
// An engine that asks for time with done=0 (while it loads tables, say) gets this much.
const DONE_MS = 60000;
// ping answered by pong, and the first "new" of a game (which may allocate the hash).
const PING_MS = 10000;
// A result claimed in place of a move: how long the move may still follow it.
const CLAIM_GRACE_MS = 1000;
// While an engine has said nothing at all after protover, an empty line at this interval: GNU Chess
// 6 reads its input on a thread of its own, and lines that come while it is still starting wait
// unread until another line comes, so the handshake would stall.
const NUDGE_MS = 250;

// The features the runner understands, or can ignore without harm; any other is rejected, so that
// the engine falls back to the protocol's default for it.
const KNOWN_FEATURES = new Set([
    'ping', 'setboard', 'playother', 'san', 'usermove', 'time', 'draw', 'sigint', 'sigterm',
    'reuse', 'analyze', 'myname', 'variants', 'colors', 'ics', 'name', 'pause', 'nps', 'debug',
    'memory', 'smp', 'egt', 'option', 'exclude', 'setscore', 'highlight', 'done',
]);

// The protocol's defaults for the features the runner acts on.
const DEFAULT_FEATURES = { ping: 0, usermove: 0, san: 0, time: 1, memory: 0 };

const COMPLAINT = /^(Error|Illegal move|Invalid move)\b/i;

// The name=value pairs of a feature line, in order; a value in double quotes keeps its spaces.
function parseFeatures(line) {
    const pairs = [];
    const pattern = /(\w+)=(?:"([^"]*)"|(\S+))/g;
    let match;
    while ((match = pattern.exec(line.replace(/^feature\s+/, ''))) !== null)
        pairs.push([match[1], match[2] !== undefined ? match[2] : match[3]]);
    return pairs;
}

// The move an engine announces, in the forms engines use: "move X", the older "My move is: X"
// (also "My move is : X"), and "N. ... X"; null for any other line. The move is as the engine
// wrote it, coordinates or SAN.
function announcedMove(line) {
    const match = /^move\s+(\S+)/.exec(line) || /^my move is\s*:?\s*(\S+)/i.exec(line) ||
                  /^\d+\s*\.\s*\.\.\.\s*(\S+)/.exec(line);
    return match ? match[1] : null;
}

// A line of thinking output, "depth score time nodes pv" with the time in centiseconds, as an
// info record like the UCI driver's (time in milliseconds); null for any other line.
function parseThinking(line) {
    const match = /^\s*(\d+)\s+([+-]?\d+)\s+(\d+)\s+(\d+)(?:\s+(.*))?$/.exec(line);
    if (!match) return null;
    const time = Number(match[3]) * 10;
    const nodes = Number(match[4]);
    const info = { depth: Number(match[1]), score: { unit: 'cp', value: Number(match[2]) }, time,
                   nodes };
    if (time > 0) info.nps = Math.round(nodes * 1000 / time);
    if (match[5]) info.pv = match[5].trim().split(/\s+/);
    return info;
}

// Whether an error line refuses one of the moves given: "Illegal move: X", "Illegal move (why): X"
// or "Error (why): X" with X one of moves (after "usermove" or not), or "Illegal move" alone; GNU
// Chess says "Invalid move". An engine of protocol 1 may say "Illegal move: otim" for a command
// it does not know; that is not a move refused.
function refuses(line, moves) {
    if (!COMPLAINT.test(line)) return false;
    const colon = line.lastIndexOf(':');
    if (colon < 0) return /^(Illegal|Invalid) move/i.test(line);
    const words = line.slice(colon + 1).trim().split(/\s+/);
    return moves.some((move) => words.includes(move));
}

// "level 0 BASE INC": BASE in minutes, or minutes:seconds (whole seconds, as the command allows;
// the "time" sent before every move tells the rest), INC in seconds.
function levelCommand(tc) {
    const seconds = Math.floor(tc.baseMs / 1000);
    const minutes = Math.floor(seconds / 60);
    const rest = seconds % 60;
    return `level 0 ${rest ? `${minutes}:${String(rest).padStart(2, '0')}` : minutes} ` +
           `${tc.incrementMs / 1000}`;
}

class XboardEngine extends EngineProcess {
    // binary, args, log: as for EngineProcess; featuresMs: how long to wait for the features of
    // an engine that may speak protocol 1.
    constructor(binary, args, log, { featuresMs = FEATURES_MS } = {}) {
        super(binary, args, log);
        this.featuresMs = featuresMs;
        this.features = { ...DEFAULT_FEATURES };
        this.done = null; // the last done=N, null before any
        this.options = new Map(); // lower-case name -> the option's description
        this.complaints = []; // "Error", "Illegal move" lines and the like, in the order they came
        this.silent = true; // nothing read yet
        this.pings = 0;
        this.known = 0; // plies of the game the engine has on its board
        this.forced = true;
        this.lastMove = null; // the engine's last move as it wrote it
    }

    heard(line) {
        this.silent = false;
        if (/^feature\s/.test(line)) {
            for (const [name, value] of parseFeatures(line)) {
                const known = KNOWN_FEATURES.has(name);
                this.send(`${known ? 'accepted' : 'rejected'} ${name}`);
                if (!known) continue;
                if (name === 'myname') this.name = value;
                else if (name === 'option') this.options.set(value.split(' -')[0].trim().toLowerCase(), value);
                else if (name === 'done') this.done = Number(value);
                else this.features[name] = /^\d+$/.test(value) ? Number(value) : value;
            }
        } else if (COMPLAINT.test(line)) {
            this.complaints.push(line);
        }
    }

    // Starts the process and runs the handshake: resolves once the features are known.
    async start() {
        this.spawn();
        this.send('xboard');
        this.send('protover 2');
        const nudge = setInterval(() => {
            if (this.silent) this.send('');
            else clearInterval(nudge);
        }, NUDGE_MS);
        try {
            await this.waitFor(() => this.done !== null, this.featuresMs, 'feature done');
        } catch (error) {
            // Silence is protocol 1, or features without done=1; a process that ended is not.
            if (this.exited) throw error;
        } finally {
            clearInterval(nudge);
        }
        if (this.done === 0)
            await this.waitFor(() => this.done !== null && this.done !== 0, DONE_MS, 'feature done=1');
        if (this.exited) throw new Error(`${this.binary}: ended in the handshake: ${this.exitText()}`);
    }

    offers(option) {
        return this.options.has(option.toLowerCase());
    }

    // ping, answered by pong with the same number (an engine sends it once it has read all that
    // came before); at once for an engine without ping.
    async sync() {
        if (!this.features.ping) return;
        const number = ++this.pings;
        this.send(`ping ${number}`);
        await this.waitFor((line) => line.trim() === `pong ${number}`, PING_MS, `pong ${number}`);
    }

    // Sets the engine up for a game from the start position: the hash in megabytes ("memory",
    // when the engine asked for it), commands of its own after "new", options ("option
    // NAME=VALUE"), no pondering, thinking output, the clock, and force mode. Resolves with the
    // "Error" lines the engine answered all that with.
    async newGame({ hashMb = null, commands = [], options = [], tc }) {
        const mark = this.complaints.length;
        if (hashMb && this.features.memory) this.send(`memory ${hashMb}`);
        this.send('new');
        for (const command of commands) this.send(command);
        for (const [name, value] of options) this.send(`option ${name}=${value}`);
        this.send('easy');
        this.send('post');
        this.send(levelCommand(tc));
        this.send('force');
        this.known = 0;
        this.forced = true;
        this.lastMove = null;
        await this.sync();
        // Not those about the empty lines of the handshake, which some engines answer late.
        return this.complaints.slice(mark).filter((line) => !/:\s*$/.test(line));
    }

    // A move as the engine asked for them: SAN or coordinates, after "usermove" or bare.
    moveText(lan, san) {
        return (this.features.usermove ? 'usermove ' : '') + (this.features.san ? san : lan);
    }

    // Asks for a move in the game whose moves so far are lans (coordinates) and sans, with the
    // clocks in milliseconds ({ w, b }) and color the engine's side. Resolves with { outcome,
    // move, infos, elapsedMs, line }: outcome "move" (move as the engine wrote it), "timeout"
    // (the engine's clock ran out first), "exit" (the process ended), "resign", "claim" (a result
    // claimed instead of a move; line holds it) or "refused" (the engine answered one of the
    // moves it was given with an error; line holds it). elapsedMs runs from the last line sent to
    // the reading of the move.
    play({ lans, sans, clock, color }) {
        const fresh = [];
        const bare = []; // the same without "usermove"
        for (let i = this.known; i < lans.length; ++i) {
            fresh.push(this.moveText(lans[i], sans[i]));
            bare.push(this.features.san ? sans[i] : lans[i]);
        }
        const clocks = [];
        if (this.features.time) {
            const centiseconds = (ms) => Math.max(0, Math.floor(ms / 10));
            clocks.push(`time ${centiseconds(clock[color])}`,
                        `otim ${centiseconds(clock[color === 'w' ? 'b' : 'w'])}`);
        }
        let lines;
        if (!this.forced && fresh.length === 1) {
            lines = [...clocks, fresh[0]];
        } else {
            lines = this.forced ? [] : ['force'];
            lines.push(...fresh, ...clocks, 'go');
        }
        const infos = [];
        const limitMs = clock[color];
        let started = null;
        const elapsed = () => Number(process.hrtime.bigint() - started) / 1e6;
        return new Promise((resolve) => {
            let timer = null;
            let claim = null;
            let claimTimer = null;
            let settled = false;
            const finish = (answer) => {
                if (settled) return;
                settled = true;
                clearTimeout(timer);
                clearTimeout(claimTimer);
                this.drop(waiter);
                resolve({ move: '', infos, elapsedMs: elapsed(), ...answer });
            };
            const waiter = {
                test: (line) => {
                    const move = announcedMove(line);
                    // GNU Chess announces its move twice, "N. ... X" and "My move is : X", and
                    // the second may come only after the next move has been asked for. No move
                    // of a side can have the text of that side's move before it (in coordinates
                    // or in SAN), so it is a repetition and not the answer.
                    if (move !== null && move === this.lastMove) return false;
                    if (move !== null) {
                        this.lastMove = move;
                        this.known = lans.length + 1;
                        this.forced = false;
                        finish({ outcome: 'move', move });
                        return false;
                    }
                    const thinking = parseThinking(line);
                    if (thinking) infos.push(thinking);
                    else if (/^resign(\s|$)/.test(line)) finish({ outcome: 'resign', line });
                    else if (refuses(line, bare)) finish({ outcome: 'refused', line });
                    else if (/^(1-0|0-1|1\/2-1\/2)(\s|$)/.test(line) && !claim) {
                        // Some engines write their claim before the move that makes it true.
                        claim = line;
                        claimTimer = setTimeout(() => finish({ outcome: 'claim', line: claim }),
                                                Math.max(0, Math.min(CLAIM_GRACE_MS, limitMs - elapsed())));
                    }
                    return false;
                },
                resolve: () => {},
                reject: () => finish({ outcome: 'exit' }),
            };
            this.waiters.push(waiter);
            for (const line of lines) this.send(line);
            started = process.hrtime.bigint();
            if (this.exited) {
                finish({ outcome: 'exit' });
                return;
            }
            timer = setTimeout(() => finish({ outcome: 'timeout' }), Math.max(0, limitMs));
        });
    }
}

module.exports = { XboardEngine, parseFeatures, announcedMove, parseThinking, refuses, levelCommand };
