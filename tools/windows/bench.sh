#!/bin/sh
# The search bench of the Windows probe under Wine beside the Linux probe's, in one run: the node
# totals (the signature) must be equal, the speeds are reported.
# Usage: sh tools/windows/bench.sh <Linux release build> <Windows build> [depth]
set -e
here=$(cd "$(dirname "$0")" && pwd)
linux=${1:-build}
windows=${2:-build-windows}
depth=${3:-8}
probe="$linux/tools/falconte-probe"
[ -x "$probe" ] || probe="$linux/falconte-probe"
linuxResult=$("$probe" bench "$depth")
wineResult=$(sh "$here/wine.sh" "$windows" "$windows/tools/falconte-probe.exe" bench "$depth" | tr -d '\r')
field() { echo "$1" | sed -n "s/.*\"$2\":\([0-9]*\).*/\1/p"; }
echo "bench $depth, Linux:         nodes $(field "$linuxResult" nodes), nps $(field "$linuxResult" nps)"
echo "bench $depth, Windows/Wine:  nodes $(field "$wineResult" nodes), nps $(field "$wineResult" nps)"
if [ -z "$(field "$linuxResult" nodes)" ] || [ "$(field "$linuxResult" nodes)" != "$(field "$wineResult" nodes)" ]; then
    echo "the node totals differ: the Windows build searches differently" >&2
    exit 1
fi
