#!/bin/sh
# falconte.exe under Wine with a Unix pipe as its standard input, as it runs when a Linux program
# starts it (xboard, a match runner, a script): Wine calls such a pipe a pipe but cannot say how
# many bytes wait in it, so the program reads it on a thread of its own. Checked here, through a
# named pipe written line by line while the program runs:
# - UCI: "go movetime 1000" answers in about a second, searched deeper than one iteration, and
#   "stop" ends "go infinite" (which answers nothing before it);
# - xboard: a move on the clock is searched deeper than one iteration and played in time.
# Usage: sh tools/windows/unixPipe.sh <Windows build folder>   (after make windows)
set -e
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
program="$build/Falconte/falconte.exe"
[ -f "$program" ] || { echo "unixPipe: no $program (make windows first)" >&2; exit 2; }
work=$(mktemp -d)
engine=""
finish() {
    exec 3>&- 2>/dev/null || true
    [ -z "$engine" ] || kill "$engine" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
failures=0
fail() {
    echo "unixPipe: FAILED: $1" >&2
    echo "--- the program's output:" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
}

now() { echo $(($(date +%s%N) / 1000000)); }

# Starts the program with the named pipe as its standard input (held open for writing on
# descriptor 3) and its output in a file.
start() {
    rm -f "$work/in" "$work/out"
    mkfifo "$work/in"
    : >"$work/out"
    sh "$root/tools/windows/wine.sh" "$build" "$program" "$@" <"$work/in" >"$work/out" 2>&1 &
    engine=$!
    exec 3>"$work/in"
}
say() { echo "$1" >&3; }
# Waits until the output holds a line matching the pattern (grep's basic expression) more than
# the given number of times; 1 if it does not within the given milliseconds.
waitFor() {
    pattern=$1 before=$2 limit=$(($(now) + $3))
    while [ "$(grep -c -- "$pattern" "$work/out" || true)" -le "$before" ]; do
        [ "$(now)" -lt "$limit" ] || return 1
        sleep 0.02
    done
}
stopEngine() {
    say quit
    exec 3>&-
    wait "$engine" 2>/dev/null || true
    engine=""
}

# A middle-game position, out of the books, where one iteration takes a moment.
FEN="r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8"

# UCI
start uci
say uci
waitFor '^uciok' 0 120000 || fail "no uciok"
say "setoption name OwnBook value false"
say "position fen $FEN"
say isready
waitFor '^readyok' 0 30000 || fail "no readyok"
asked=$(now)
say "go movetime 1000"
if waitFor '^bestmove' 0 10000; then
    took=$(($(now) - asked))
    depth=$(sed -n 's/^info depth \([0-9]*\) .* pv .*/\1/p' "$work/out" | sort -n | tail -1)
    echo "unixPipe: UCI go movetime 1000: bestmove after $took ms, depth ${depth:-none}"
    [ "$took" -ge 800 ] && [ "$took" -le 3000 ] || fail "go movetime 1000 took $took ms"
    [ "${depth:-0}" -gt 1 ] || fail "go movetime 1000 searched to depth ${depth:-none}"
else
    fail "no bestmove within 10 s of go movetime 1000"
fi
say "go infinite"
sleep 2
[ "$(grep -c '^bestmove' "$work/out")" -eq 1 ] || fail "go infinite answered before stop"
asked=$(now)
say stop
if waitFor '^bestmove' 1 5000; then
    echo "unixPipe: UCI stop ended go infinite after $(($(now) - asked)) ms"
else
    fail "stop did not end go infinite within 5 s"
fi
stopEngine

# xboard: a clock of 60 seconds, thinking shown; the move is played, from a search deeper than
# its first iteration, within the second or two the clock allows it.
start xboard
say new
say force
say "setboard $FEN"
say post
say "time 6000"
say "otim 6000"
asked=$(now)
say go
if waitFor '^[0-9]*\. \.\.\. ' 0 20000; then
    took=$(($(now) - asked))
    depth=$(awk '$1 ~ /^[0-9]+$/ && $2 ~ /^-?[0-9]+$/ && $4 ~ /^[0-9]+$/ { print $1 }' \
        "$work/out" | sort -n | tail -1)
    echo "unixPipe: xboard go on a 60 s clock: moved after $took ms, depth ${depth:-none}"
    [ "${depth:-0}" -gt 1 ] || fail "the xboard move was searched to depth ${depth:-none}"
    [ "$took" -le 15000 ] || fail "the xboard move took $took ms"
else
    fail "no xboard move within 20 s"
fi
stopEngine

[ "$failures" -eq 0 ] || exit 1
echo "unixPipe: passed"
