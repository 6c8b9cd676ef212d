#!/bin/sh
# Node.js (from Debian) and chess.js (from the npm registry, into <build>/match-node) for the
# match runner and the time-to-depth measure; installs only what is missing. The tools read the
# engine's info lines with the page's own reader, an ES module, which require() loads from
# Node.js 20.19 on: an older Node.js is named here rather than failing in the middle of a run.
# Usage: sh tools/match/needNode.sh <build dir>
set -e
cd "$(dirname "$0")/../.."
build=${1:-build}
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 ||
    sh tools/windows/need.sh nodejs npm
if ! node -e "require('./web/engine/uciInfo.js')" 2>/dev/null; then
    echo "Node.js $(node --version) cannot require an ES module: the match tools need 20.19 or later" >&2
    exit 1
fi
if [ ! -f "$build/match-node/node_modules/chess.js/package.json" ]; then
    mkdir -p "$build/match-node"
    npm install --prefix "$build/match-node" --no-audit --no-fund --silent chess.js@1.4.0
fi
