#!/bin/sh
# make web-test: the formatting of the page's sources, the WebAssembly engine under Node.js against the native program (same UCI
# answers, same bench signature), the page's modules that need no browser under Node.js, then
# the page in headless Chromium (Debian's). Installs
# Chromium from Debian when missing and builds the native program when it is not there; the
# packages come from build-web/npm (make web). The page test keeps its screenshots in
# <build>/test.
# Usage: sh web/test/run.sh [build dir]
set -e
cd "$(dirname "$0")/../.."
build=${1:-build-web}
[ -x build/falconte ] || make build >/dev/null
command -v chromium >/dev/null 2>&1 || sh tools/windows/need.sh chromium
export FALCONTE_WEB="$PWD/$build" FALCONTE_NATIVE="$PWD/build"
export NODE_PATH="$PWD/$build/npm/node_modules"
start=$(date +%s)
# The page's sources as prettier writes them (web/.prettierrc.json; --write to reformat).
"$build/npm/node_modules/.bin/prettier" --config web/.prettierrc.json --check "web/**/*.{js,css,html}"
node --test --test-concurrency=1 web/test/
echo "web tests: $(($(date +%s) - start)) s"
