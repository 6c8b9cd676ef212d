#!/bin/sh
# Falconte driven by a UCI client that nobody here wrote: node-uci parses a MultiPV analysis and
# referees, with chess.js, one game at 1 s + 0.1 s (tools/e2e/uciClient.js). Installs Node.js
# from Debian when it is missing, and node-uci and chess.js from the npm registry into
# <build>/e2e-node when they are; the log stays there.
# Usage: sh tools/e2e/uciClient.sh [build dir] [check | match <games> <base ms> <increment ms>]
set -e
cd "$(dirname "$0")/../.."
build=${1:-build}
[ $# -gt 0 ] && shift
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 ||
    sh tools/windows/need.sh nodejs npm
modules="$build/e2e-node/node_modules"
if [ ! -f "$modules/node-uci/package.json" ] || [ ! -f "$modules/chess.js/package.json" ]; then
    mkdir -p "$build/e2e-node"
    npm install --prefix "$build/e2e-node" --no-audit --no-fund --silent \
        node-uci@1.3.4 chess.js@1.4.0
fi
[ $# -gt 0 ] || set -- check
status=0
NODE_PATH="$(pwd)/$modules" node tools/e2e/uciClient.js "$build/falconte" "$@" \
    >"$build/e2e-node/uciClient.log" 2>&1 || status=$?
cat "$build/e2e-node/uciClient.log"
exit $status
