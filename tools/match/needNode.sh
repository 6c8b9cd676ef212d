#!/bin/sh
# Node.js (from Debian) and chess.js (from the npm registry, into <build>/match-node) for the
# match runner and the time-to-depth measure; installs only what is missing.
# Usage: sh tools/match/needNode.sh <build dir>
set -e
cd "$(dirname "$0")/../.."
build=${1:-build}
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 ||
    sh tools/windows/need.sh nodejs npm
if [ ! -f "$build/match-node/node_modules/chess.js/package.json" ]; then
    mkdir -p "$build/match-node"
    npm install --prefix "$build/match-node" --no-audit --no-fund --silent chess.js@1.4.0
fi
