#!/bin/sh
# Time to depth over UCI: "go depth D" on each position of the search benchmark for each thread
# count, the wall time to bestmove per position and in total, and the ratios
# (tools/match/timeToDepth.js). Installs Node.js from Debian when it is missing.
# Usage: sh tools/match/timeToDepth.sh <build dir> [depth (9)] [threads list ("1 2")]
# e.g.   sh tools/match/timeToDepth.sh build 10 "1 2"
set -e
cd "$(dirname "$0")/../.."
build=${1:-build}
depth=${2:-9}
threads=${3:-1 2}
command -v node >/dev/null 2>&1 || sh tools/windows/need.sh nodejs
mkdir -p "$build/match"
node tools/match/timeToDepth.js --engine "$build/falconte" --depth "$depth" --threads "$threads" \
    --log "$build/match/timeToDepth.log"
