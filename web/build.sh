#!/bin/sh
# make web: the engine compiled to WebAssembly by Debian's emscripten, the page and its npm
# packages (pinned by web/package-lock.json), all in build-web/; installs emscripten and Node.js
# from Debian when missing.
# Usage: sh web/build.sh [build dir]
set -e
cd "$(dirname "$0")/.."
build=${1:-build-web}
command -v emcc >/dev/null 2>&1 || sh tools/windows/need.sh emscripten
command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1 ||
    sh tools/windows/need.sh nodejs npm
# Debian's emscripten runs its JavaScript optimizer on Debian's node modules (acorn), which
# this node does not search by itself.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DFALCONTE_TESTS=OFF >/dev/null
nice cmake --build "$build" -j "${JOBS:-1}"
# The page's packages: installed once per lock file, and chess.js's browser module copied
# beside the page.
mkdir -p "$build/npm"
if ! cmp -s web/package-lock.json "$build/npm/package-lock.json"; then
    cp web/package.json web/package-lock.json "$build/npm/"
    (cd "$build/npm" && npm ci --no-audit --no-fund --silent)
fi
cp "$build/npm/node_modules/chess.js/dist/esm/chess.js" "$build/chess.js"
# The page's icons for the home screen and the app list, drawn from the logo's shapes.
for size in 192 512; do
    icon="$build/icon-$size.png"
    [ "$icon" -nt packaging/drawLogo.py ] ||
        python3 packaging/drawLogo.py --square "$size" "$icon" >/dev/null
done
# The service worker, stamped with a digest of the files it caches (the list in the worker
# itself): a build that changes any of them is a new worker, which the browsers that kept the
# page fetch and install.
files=$(sh web/pageFiles.sh)
version=$( (cat web/page/sw.js && cd "$build" && cat $files) | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" web/page/sw.js >"$build/sw.js"
