#!/bin/sh
# Perft with the engine's own generateMoves and makeMove (every leaf made, no bulk counting):
# the deep counts of six positions, and leaves per second on the start position to depth 6.
# Argument: the Release build directory. Target: at least 15000000 leaves per second.
set -e
build=${1:-build}
probe="$build/falconte-probe"
[ -x "$probe" ] || probe="$build/tools/falconte-probe"

now_ms() { date +%s%3N; }

# run <fen fields> <depth> <expected leaves>: prints leaves, time and rate; fails on a wrong count.
run() {
    fields=$1
    depth=$2
    expected=$3
    start=$(now_ms)
    result=$(printf 'position %s\nperft %s\n' "$fields" "$depth" | "$probe" | tail -n 1)
    end=$(now_ms)
    nodes=$(echo "$result" | sed -n 's/.*"nodes":\([0-9]*\).*/\1/p')
    elapsed=$((end - start))
    [ "$elapsed" -gt 0 ] || elapsed=1
    rate=$((nodes * 1000 / elapsed))
    echo "perft $depth $fields: $nodes leaves in $elapsed ms, $rate leaves/s"
    if [ "$nodes" != "$expected" ]; then
        echo "board: perft $depth of $fields gave $nodes, expected $expected" >&2
        exit 1
    fi
    last_rate=$rate
}

run "startpos" 6 119060324
start_rate=$last_rate
run "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -" 5 193690690
run "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -" 6 11030083
run "fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -" 5 15833292
run "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -" 5 89941194
run "fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -" 5 164075551
echo "board: $start_rate leaves per second on perft 6 from the start (target 15000000)"
