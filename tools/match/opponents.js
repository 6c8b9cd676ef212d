// The opponents of a gauntlet, as the command line names them:
//
//   NAME[:OPTION=VALUE,...][@RATING]
//
// NAME is an engine of the table below (a Debian package), "falconte" (the engine of the gauntlet
// itself, in another configuration), or uci:PATH or xboard:PATH for any other program (a path
// without ":"). The options go to the engine as UCI setoption or xboard "option NAME=VALUE"
// commands (values without commas); RATING, the opponent's rating where it is known, lets the
// gauntlet fit Falconte's. Examples: fairymax, stockfish:UCI_LimitStrength=true,UCI_Elo=1800@1800,
// falconte:UCI_LimitStrength=true,UCI_Elo=1000, xboard:/opt/crafty/crafty.
//
//   node opponents.js OPPONENT...   prints the Debian packages the opponents need, one a line
'use strict';

// The engines Debian packages, each with how it is started and how its own opening book is kept
// out of the games (the openings are the runner's), and how its hash is set when the protocol has
// no way: mb is the hash in megabytes for every engine of the gauntlet, or null.
const KNOWN_ENGINES = {
    stockfish: { program: '/usr/games/stockfish', protocol: 'uci', package: 'stockfish' },
    glaurung: { program: '/usr/games/glaurung', protocol: 'uci', package: 'glaurung' },
    toga2: { program: '/usr/games/toga2', protocol: 'uci', package: 'toga2' },
    fairymax: { program: '/usr/games/fairymax', protocol: 'xboard', package: 'fairymax' },
    // -b- no book, -l- no learning (which would write to its files and change it from game to
    // game); the hash comes with "memory".
    phalanx: { program: '/usr/games/phalanx', args: () => ['-b-', '-l-'], protocol: 'xboard',
               package: 'phalanx' },
    // GNU Chess takes its hash on the command line only, and its book is switched off after
    // "new".
    gnuchess: { program: '/usr/games/gnuchess',
                args: (mb) => ['--xboard', ...(mb ? [`--memory=${mb}`] : [])], hashInSetup: true,
                commands: () => ['book off'], protocol: 'xboard', package: 'gnuchess' },
    // HoiChess opens its book and sizes its hash from its rc file; both are set again by command.
    hoichess: { program: '/usr/games/hoichess', args: () => ['-x'], hashInSetup: true,
                commands: (mb) => ['book close', ...(mb ? [`hash size ${mb}M`] : [])],
                protocol: 'xboard', package: 'hoichess' },
    // Sjeng has no book installed; its hash is fixed by /etc/sjeng.rc. It learns from its games
    // into .sjeng in the home the password database gives (not $HOME), so it changes a little from
    // game to game, and nothing here can stop it.
    sjeng: { program: '/usr/games/sjeng', protocol: 'xboard', package: 'sjeng' },
};

const NONE = () => [];

// The opponent a text names: { text, label, name, program, args(mb), commands(mb), hashInSetup,
// protocol, options, rating, package }; falconte is the path of Falconte's program. Throws with the
// reason when the text is malformed or names no engine.
function parseOpponent(text, falconte) {
    let rest = text.trim();
    let rating = null;
    const rated = /@([+-]?\d+(?:\.\d+)?)$/.exec(rest);
    if (rated) {
        rating = Number(rated[1]);
        rest = rest.slice(0, rated.index);
    } else if (/@[^=,/:]*$/.test(rest)) {
        throw new Error(`"${text}": a rating is "@" and a number, such as @1800`);
    }
    let engine;
    let optionText = null;
    const explicit = /^(uci|xboard):([^:]+)(?::(.*))?$/.exec(rest);
    if (explicit) {
        engine = { name: explicit[2].split('/').pop(), program: explicit[2], protocol: explicit[1],
                   package: null };
        optionText = explicit[3];
    } else {
        const colon = rest.indexOf(':');
        const name = (colon < 0 ? rest : rest.slice(0, colon)).toLowerCase();
        if (colon >= 0) optionText = rest.slice(colon + 1);
        if (name === 'falconte') {
            engine = { name, program: falconte, args: () => ['uci'], protocol: 'uci', package: null };
        } else if (KNOWN_ENGINES[name]) {
            engine = { name, ...KNOWN_ENGINES[name] };
        } else if (name.includes('/')) {
            throw new Error(`"${text}": a program of its own is named with its protocol, ` +
                            `uci:${name} or xboard:${name}`);
        } else {
            throw new Error(`"${text}": no engine "${name}"; known are falconte, ` +
                            `${Object.keys(KNOWN_ENGINES).join(', ')}, or uci:PATH and xboard:PATH`);
        }
    }
    const options = [];
    if (optionText !== null && optionText !== undefined) {
        for (const pair of optionText.split(',')) {
            const at = pair.indexOf('=');
            if (at <= 0) throw new Error(`"${text}": options are NAME=VALUE, not "${pair}"`);
            options.push([pair.slice(0, at), pair.slice(at + 1)]);
        }
    }
    return { text, label: rest, name: engine.name, program: engine.program,
             args: engine.args || NONE, commands: engine.commands || NONE,
             hashInSetup: Boolean(engine.hashInSetup), protocol: engine.protocol, options, rating,
             package: engine.package };
}

// The Debian packages of the opponents, each once, in the order first named.
function packagesOf(opponents) {
    return [...new Set(opponents.map((o) => o.package).filter(Boolean))];
}

if (require.main === module) {
    try {
        const opponents = process.argv.slice(2).map((text) => parseOpponent(text, 'falconte'));
        for (const name of packagesOf(opponents)) console.log(name);
    } catch (error) {
        console.error(error.message);
        process.exit(2);
    }
}

module.exports = { KNOWN_ENGINES, parseOpponent, packagesOf };
