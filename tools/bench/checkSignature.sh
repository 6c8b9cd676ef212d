#!/bin/sh
# The search's node total over the bench set must equal the one recorded in tools/bench/signature:
# any change of it is a change of what the engine plays, never of speed alone.
# Usage: sh tools/bench/checkSignature.sh <release build dir>
set -e
here=$(dirname "$0")
build=${1:-build}
probe="$build/tools/falconte-probe"
[ -x "$probe" ] || probe="$build/falconte-probe"
expected=$(cat "$here/signature")
nodes=$("$probe" bench 8 | sed -n 's/.*"nodes":\([0-9]*\).*/\1/p')
if [ "$nodes" != "$expected" ]; then
    echo "bench signature $nodes differs from the recorded $expected" >&2
    exit 1
fi
echo "bench signature $nodes as recorded"
