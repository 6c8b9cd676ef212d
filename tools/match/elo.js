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

// A rating fitted to games against opponents of known ratings: the maximum-likelihood rating of
// the logistic Elo model (a game against an opponent rated r scores 1 / (1 + 10^((r - R) / 400))
// for a player rated R), each game's points taken as a binomial outcome, so that a draw counts
// as half a win and half a loss. The likelihood's peak is where the expected points over all
// games equal the points scored; the 95% interval holds the ratings whose likelihood is within
// the chi-square(1) quantile of the peak (the profile-likelihood interval), which stays sound
// where the curvature alone would not: near a score of 0 or 1, and at no losses or no wins, where
// the rating itself is unbounded and only one end of the interval is finite. Counting draws as
// half wins spreads the points more than draws do, so the interval errs on the wide side.
const CHI2_95 = Z95 * Z95;

// log(1 + e^x) without overflow.
function softplus(x) {
    return x > 0 ? x + Math.log1p(Math.exp(-x)) : Math.log1p(Math.exp(x));
}

// results: [{ rating, games, score }] with score the points scored against that opponent; those
// without a rating or games are left out. Returns { rating, low, high, games, score, opponents },
// rating being +-Infinity after only wins or only losses (and one end of the interval with it),
// or null when no game was against a rated opponent.
function ratingFit(results) {
    const rated = results.filter((r) => r.games > 0 && Number.isFinite(r.rating));
    if (!rated.length) return null;
    const games = rated.reduce((sum, r) => sum + r.games, 0);
    const score = rated.reduce((sum, r) => sum + r.score, 0);
    const k = Math.LN10 / 400;
    // The log-likelihood of a rating, and the expected points at it.
    const logLikelihood = (R) => rated.reduce((sum, r) => {
        const x = (r.rating - R) * k;
        return sum - r.score * softplus(x) - (r.games - r.score) * softplus(-x);
    }, 0);
    const expected = (R) => rated.reduce((sum, r) => sum + r.games / (1 + Math.exp((r.rating - R) * k)), 0);
    const lowest = Math.min(...rated.map((r) => r.rating));
    const highest = Math.max(...rated.map((r) => r.rating));
    // Bisection on a function that rises through zero between a and b.
    const solve = (f, a, b) => {
        for (let i = 0; i < 200 && b - a > 1e-9; ++i) {
            const middle = (a + b) / 2;
            if (f(middle) < 0) a = middle;
            else b = middle;
        }
        return (a + b) / 2;
    };
    let rating;
    if (score <= 0) rating = -Infinity;
    else if (score >= games) rating = Infinity;
    else {
        // Expected points rise with the rating; the answer lies beyond the opponents by at most
        // the Elo of a score of one game in all of them.
        const reach = 400 * Math.log10(games) + 400;
        rating = solve((R) => expected(R) - score, lowest - reach, highest + reach);
    }
    // At an unbounded rating the likelihood approaches its supremum 0 (every game as predicted).
    const peak = Number.isFinite(rating) ? logLikelihood(rating) : 0;
    const deficit = (R) => peak - logLikelihood(R) - CHI2_95 / 2;
    // The end of the interval on one side: from a rating inside it, outwards in doubling steps
    // until outside, then bisection.
    const end = (inside, direction) => {
        let step = 100;
        while (deficit(inside + direction * step) < 0) {
            step *= 2;
            if (step > 1e7) return direction * Infinity;
        }
        const outside = inside + direction * step;
        return direction > 0 ? solve(deficit, inside, outside)
                             : solve((R) => -deficit(R), outside, inside);
    };
    const far = 400 * Math.log10(games) + 4000;
    const low = rating === -Infinity ? -Infinity
        : end(Number.isFinite(rating) ? rating : highest + far, -1);
    const high = rating === Infinity ? Infinity
        : end(Number.isFinite(rating) ? rating : lowest - far, 1);
    return { rating, low, high, games, score, opponents: rated.length };
}

// "1712 (95%: 1650 to 1780)", or "above 1884" and "below 1716" when the rating is unbounded.
function ratingText(fit) {
    if (!fit) return 'n/a';
    const round = (value) => value.toFixed(0);
    if (fit.rating === Infinity) return `above ${round(fit.low)} (95%; no game lost or drawn)`;
    if (fit.rating === -Infinity) return `below ${round(fit.high)} (95%; no game won or drawn)`;
    return `${round(fit.rating)} (95%: ${round(fit.low)} to ${round(fit.high)})`;
}

module.exports = { eloFromScore, eloDifference, eloText, ratingFit, ratingText, Z95 };
