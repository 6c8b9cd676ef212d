#!/bin/sh
# Rebuilds the default opening book book/Start.obk from the games in book/games, with the
# program's own "makebook" command.
# Usage: sh book/rebuildStartBook.sh [build directory] [book]
#   (default: build, and book/Start.obk itself; make build first)
# The depth (half-moves per game kept) can be changed with BOOK_DEPTH; the shipped book uses 20.
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
output=${2:-$here/Start.obk}
case "$output" in /*) ;; *) output="$(pwd)/$output" ;; esac
program="$build/falconte"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
depth=${BOOK_DEPTH:-20}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One text: the collections one after the other, each game starting at its tag lines.
{ cat "$here/games/twic0920.pgn"; echo; cat "$here/games/carlsen.pgn"; } > "$work/games.pgn"
cd "$work"
printf 'makebook\ngames.pgn\nn\n%s\nStart.obk\nquit\n' "$depth" | "$program" xboard > makebook.log
grep -q "Procedura di creazione Libro terminata." makebook.log || { cat makebook.log >&2; exit 1; }
cp Start.obk "$output"
echo "Start.obk: $(($(wc -c < Start.obk) / 16)) positions from $(grep -c '^\[Event ' games.pgn) games, depth $depth"
