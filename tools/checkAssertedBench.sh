#!/bin/sh
# The search bench at a small depth in the test build (sanitizers, asserts on) against the release
# build: the asserts must find nothing, and the node counts must be the same, since a check that
# changed what the search does would make the test build test another engine.
# Usage: sh tools/checkAssertedBench.sh <release build dir> <test build dir> [depth, default 5]
set -e
release=$1
checked=$2
depth=${3:-5}
nodes() { "$1/falconte" bench "$depth" | tail -n 1 | cut -d ' ' -f 1; }
releaseNodes=$(nodes "$release")
checkedNodes=$(nodes "$checked")
if [ "$releaseNodes" != "$checkedNodes" ]; then
    echo "bench $depth: $checkedNodes nodes with asserts, $releaseNodes in the release build" >&2
    exit 1
fi
echo "bench $depth: $releaseNodes nodes in both builds, asserts on in $checked"
