#!/bin/sh
# A gauntlet of the release build against other engines (tools/match/gauntlet.js has the rules
# and opponents.js the names), after installing Node.js, chess.js and the Debian packages of the
# opponents that are missing. The games go to <build>/gauntlet/games.pgn.
# Usage: sh tools/match/gauntlet.sh <build dir> [games per opponent] [base+increment seconds]
#                                   [gauntlet.js options and opponents]
# e.g.   sh tools/match/gauntlet.sh build 20 10+0.1 --falconte Hash=64 fairymax phalanx \
#            stockfish:UCI_LimitStrength=true,UCI_Elo=1800@1800
set -e
cd "$(dirname "$0")/../.."
build=${1:-build}
games=${2:-20}
tc=${3:-10+0.1}
[ $# -gt 3 ] && shift 3 || set --
sh tools/match/needNode.sh "$build"
case " $* " in
*" --help "* | *" -h "*) ;;
*)
    packages=$(node tools/match/gauntlet.js --packages "$@")
    [ -z "$packages" ] || sh tools/windows/need.sh $packages
    ;;
esac
mkdir -p "$build/gauntlet"
NODE_PATH="$(pwd)/$build/match-node/node_modules" node tools/match/gauntlet.js \
    --engine "$build/falconte" --games "$games" --tc "$tc" --pgn "$build/gauntlet/games.pgn" "$@"
