#!/bin/sh
# A match between two configurations of the release build, by default Threads 2 against
# Threads 1 (tools/match/match.js has the rules). The games go to <build>/match/games.pgn.
# Usage: sh tools/match/match.sh <build dir> [games] [base+increment seconds] [match.js options]
# e.g.   sh tools/match/match.sh build 100 10+0.1
#        sh tools/match/match.sh build 40 10+0.1 --first Threads=2 --first Hash=64 --second Hash=64
# Options after the clock replace the default pair of configurations when they name --first or
# --second.
set -e
cd "$(dirname "$0")/../.."
build=${1:-build}
games=${2:-100}
tc=${3:-10+0.1}
[ $# -gt 3 ] && shift 3 || set --
sh tools/match/needNode.sh "$build"
case " $* " in
*" --first "* | *" --second "*) ;;
*) set -- --first Threads=2 --second Threads=1 "$@" ;;
esac
mkdir -p "$build/match"
NODE_PATH="$(pwd)/$build/match-node/node_modules" node tools/match/match.js \
    --engine "$build/falconte" --games "$games" --tc "$tc" --pgn "$build/match/games.pgn" "$@"
