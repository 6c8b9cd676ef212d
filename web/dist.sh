#!/bin/sh
# make web-dist: one archive of what a static host needs for the page, build-web's files that the
# service worker lists and the worker, at the archive's top level: unpacked into any folder of a
# host that serves https (or localhost), the page works with its engine, offline after a visit.
# Usage: sh web/dist.sh [build dir]
set -e
cd "$(dirname "$0")/.."
build=${1:-build-web}
archive="$build/falconte-web.tar.gz"
# shellcheck disable=SC2046 # the file names have no spaces
tar -czf "$archive" --owner=0 --group=0 -C "$build" sw.js $(sh web/pageFiles.sh)
echo "$archive: $(wc -c <"$archive") bytes"
