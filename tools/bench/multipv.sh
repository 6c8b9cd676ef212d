#!/bin/sh
# What more root lines cost: each middlegame position of tools/bench/middlegames.fen searched to a
# fixed depth with one, two and three lines, each search from a fresh state. Prints each
# position's node counts and the ratios over the whole set against one line (targets: at most 2.5
# for two lines and 4 for three), and where the first line's move differs from the single line's.
# Usage: sh tools/bench/multipv.sh <release build dir> [depth, default 10]
set -e
here=$(dirname "$0")
build=${1:-build}
depth=${2:-10}
probe="$build/tools/falconte-probe"
[ -x "$probe" ] || probe="$build/falconte-probe"

# One probe session: for each position, the three searches.
grep -v '^ *$' "$here/middlegames.fen" | while read -r fen; do
    echo "position fen $fen"
    echo "search depth $depth"
    echo "search depth $depth multipv 2"
    echo "search depth $depth multipv 3"
done | "$probe" | awk -v depth="$depth" '
    function field(line, name,    rest) {
        rest = substr(line, index(line, "\"" name "\":") + length(name) + 3)
        sub(/[,}].*/, "", rest)
        gsub(/"/, "", rest)
        return rest
    }
    # The score of the second line of a multipv answer, or "" when there is none.
    function secondScore(line,    rest) {
        rest = substr(line, index(line, "\"lines\":[") + 9)
        rest = substr(rest, index(rest, "},{") + 3)
        return index(line, "},{") ? field(rest, "score") : ""
    }
    /"error"/ { print "multipv bench: " $0 > "/dev/stderr"; failed = 1; exit 1 }
    /"key"/ { ++n; step = 0; next }
    {
        ++step
        nodes[step] = field($0, "nodes")
        move[step] = field($0, "move")
        total[step] += nodes[step]
        if (step == 2) gap = field($0, "score") - secondScore($0)
        if (step < 3) next
        printf "position %2d: %10d %10d %10d nodes  x%.2f x%.2f\n", n, nodes[1], nodes[2],
               nodes[3], nodes[2] / nodes[1], nodes[3] / nodes[1]
        fflush()
        for (k = 2; k <= 3; ++k) {
            if (move[k] == move[1]) continue
            # Clearly best: the single line'"'"'s move ahead of the next by a quarter of a pawn
            printf "  position %d, %d lines: first move %s, one line plays %s (lead %d)%s\n", n, k,
                   move[k], move[1], gap, (gap >= 50 ? " DIFFERS WHERE CLEAR" : "")
            if (gap >= 50) ++clearDiffers
        }
    }
    END {
        if (failed) exit 1
        if (n == 0 || total[1] == 0) { print "multipv bench: no result" > "/dev/stderr"; exit 1 }
        printf "multipv bench depth %d over %d positions: %d / %d / %d nodes\n", depth, n,
               total[1], total[2], total[3]
        printf "two lines cost x%.2f of one (target 2.5), three x%.2f (target 4)\n",
               total[2] / total[1], total[3] / total[1]
        printf "first move unlike one line'"'"'s where it is clearly best: %d\n", clearDiffers
    }'
