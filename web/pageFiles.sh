#!/bin/sh
# The files of build-web that the page needs, one a line, as the service worker's list names
# them (web/page/sw.js): what it caches, what the build stamps its version from and what
# make web-dist packs, with the worker itself.
# Usage: sh web/pageFiles.sh
cd "$(dirname "$0")/.."
sed -n '/^const FILES = \[/,/^\];/p' web/page/sw.js | grep -o "'[^']*'" | tr -d "'" | grep -v '^\./$'
