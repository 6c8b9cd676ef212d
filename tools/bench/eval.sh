#!/bin/sh
# Evaluations per second over fixed middlegame and endgame positions, pawn cache warm, one thread.
# Argument: the Release build directory. Target: at least 5000000 per second.
set -e
build=${1:-build}
probe="$build/tools/falconte-probe"
[ -x "$probe" ] || probe="$build/falconte-probe"
result=$("$probe" evalbench 3)
echo "$result"
rate=$(echo "$result" | sed -n 's/.*"perSecond":\([0-9]*\).*/\1/p')
if [ -z "$rate" ]; then
    echo "eval: no figure" >&2
    exit 1
fi
echo "eval: $rate evaluations per second (target 5000000)"
