// The fields of a UCI "info" line, read the same way by the page (an ES module in the browser)
// and by the match tools (Node.js, which loads this module with require): one reader, so that
// both see a score, its bound and a pv alike. The numbers are kept only when they are numbers;
// the pv and a string keep the rest of the line. The score is { unit: 'cp' | 'mate', value },
// with bound 'lowerbound' or 'upperbound' when the line gives one. Fields a line does not carry
// are absent: an engine that sends one line leaves multipv out.
const NUMBERS = [
    'depth',
    'seldepth',
    'multipv',
    'nodes',
    'nps',
    'time',
    'hashfull',
    'currmovenumber',
];

export function parseInfo(line) {
    const words = line.trim().split(/\s+/);
    const info = {};
    for (let i = 1; i < words.length; ++i) {
        const word = words[i];
        if (word === 'string') {
            info.string = words.slice(i + 1).join(' ');
            break;
        }
        if (word === 'pv') {
            info.pv = words.slice(i + 1);
            break;
        }
        if (word === 'score') {
            const unit = words[i + 1];
            const value = Number(words[i + 2]);
            if ((unit === 'cp' || unit === 'mate') && Number.isFinite(value)) {
                info.score = { unit, value };
                i += 2;
                if (words[i + 1] === 'lowerbound' || words[i + 1] === 'upperbound') {
                    info.score.bound = words[i + 1];
                    ++i;
                }
            }
            continue;
        }
        // The move being searched: a line that reports it is progress, not a line of play.
        if (word === 'currmove') {
            info.currmove = words[i + 1];
            ++i;
            continue;
        }
        if (NUMBERS.includes(word)) {
            const value = Number(words[i + 1]);
            if (Number.isFinite(value)) info[word] = value;
            ++i;
        }
    }
    return info;
}
