#!/bin/sh
# Runs a Windows program under Wine as the Windows tests need it: the prefix (Wine's C: drive and
# registry, made on first use, which takes a while) inside the Windows build folder, no debugging
# output, no display (console programs need none), and no offer to install Mono or Gecko.
# With --console the display is kept (an X server such as xvfb-run's): a console that a program
# makes for itself takes key presses under Wine only with one.
# Usage: sh tools/windows/wine.sh [--console] <windows build folder> <program.exe> [arguments]
set -e
console=0
if [ "$1" = "--console" ]; then
    console=1
    shift
fi
build=$1
shift
case "$build" in /*) ;; *) build="$(pwd)/$build" ;; esac
WINEPREFIX="$build/wine"
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
[ "$console" = 1 ] || unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "making the Wine prefix $WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1 || true
    wineserver -w 2>/dev/null || true
fi
exec wine "$@"
