// The Elo difference a match result shows, with its 95% error margin.
//
// Each game scores 1, 1/2 or 0 for the first side; the score is their mean and its standard
// error comes from the spread of the three outcomes actually seen (the trinomial variance), so
// that many draws narrow the margin as they should. The margin is half the width of the Elo
// interval that the 95% interval of the score maps to through the logistic curve.
'use strict';

const Z95 = 1.959963984540054; // the two-sided 95% quantile of the normal distribution

// The Elo difference of an expected score in (0, 1): +-Infinity at the ends.
function eloFromScore(score) {
    if (score <= 0) return -Infinity;
    if (score >= 1) return Infinity;
    return -400 * Math.log10(1 / score - 1);
}

// { games, score, elo, margin } for wins, draws and losses of the first side; margin is
// Infinity when the interval reaches a score of 0 or 1, and NaN (like elo) without games.
function eloDifference(wins, draws, losses) {
    const games = wins + draws + losses;
    if (games === 0) return { games, score: NaN, elo: NaN, margin: NaN };
    const score = (wins + draws / 2) / games;
    const variance = (wins * (1 - score) ** 2 + draws * (0.5 - score) ** 2 +
                      losses * (0 - score) ** 2) / games;
    const error = Math.sqrt(variance / games);
    const low = score - Z95 * error;
    const high = score + Z95 * error;
    const margin = low <= 0 || high >= 1 ? Infinity : (eloFromScore(high) - eloFromScore(low)) / 2;
    return { games, score, elo: eloFromScore(score), margin };
}

// "+12.3 +- 45.6" as a summary prints it.
function eloText({ elo, margin }) {
    const number = (value) =>
        Number.isNaN(value) ? 'n/a'
        : !Number.isFinite(value) ? `${value > 0 ? '+' : '-'}inf`
        : `${value >= 0 ? '+' : ''}${value.toFixed(1)}`;
    return `${number(elo)} +- ${Number.isFinite(margin) ? margin.toFixed(1)
                                  : Number.isNaN(margin) ? 'n/a' : 'inf'}`;
}

module.exports = { eloFromScore, eloDifference, eloText, Z95 };
