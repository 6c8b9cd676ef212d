#!/bin/sh
# Book creation speed: "makebook" over the shipped game collections three times over (some 12000
# games), every move of every game kept.
# Argument: the Release build directory. Target: at least 100000 half-moves recorded per second.
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
program="$build/falconte"
[ -x "$program" ] || { echo "book: no program at $program" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for round in 1 2 3; do
    cat "$root/book/games/twic0920.pgn"; echo; cat "$root/book/games/carlsen.pgn"; echo
done > "$work/games.pgn"
cd "$work"
games=$(grep -c '^\[Event ' games.pgn)

start=$(date +%s%N)
printf 'makebook\ngames.pgn\nn\n100000\nbench.obk\nquit\n' | "$program" xboard > makebook.log
end=$(date +%s%N)
grep -q "Procedura di creazione Libro terminata." makebook.log || { echo "book: makebook failed" >&2; exit 1; }

# Every weight is the square of a count well below 46340 here, so the counts add up to the
# half-moves recorded.
positions=$(($(wc -c < bench.obk) / 16))
halfMoves=$(od -An -v -t d4 -w16 bench.obk | awk '{ s += sqrt($1) } END { printf "%d", s + 0.5 }')
awk -v games="$games" -v half="$halfMoves" -v positions="$positions" -v ns=$((end - start)) 'BEGIN {
    seconds = ns / 1e9
    printf "makebook: %d games, %d half-moves, %d positions in %.2f s\n", games, half, positions, seconds
    printf "book: %d half-moves recorded per second (target 100000)\n", half / seconds
}'
