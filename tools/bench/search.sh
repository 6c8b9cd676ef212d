#!/bin/sh
# Search speed and signature: node total of the fixed bench set (the same for every build) and
# nodes per second. Usage: sh tools/bench/search.sh <release build dir> [depth]
set -e
build=${1:-build}
depth=${2:-8}
probe="$build/tools/falconte-probe"
[ -x "$probe" ] || probe="$build/falconte-probe"
result=$("$probe" bench "$depth")
echo "search bench depth $depth: $result"
nps=$(echo "$result" | sed -n 's/.*"nps":\([0-9]*\).*/\1/p')
nodes=$(echo "$result" | sed -n 's/.*"nodes":\([0-9]*\).*/\1/p')
[ -n "$nps" ] || { echo "search bench: no result" >&2; exit 1; }
echo "signature (node total): $nodes"
if [ "$nps" -ge 2000000 ]; then
    echo "nodes per second $nps: target 2000000 met"
else
    echo "nodes per second $nps: below the target of 2000000"
fi
