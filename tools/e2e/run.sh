#!/bin/sh
# Installs what the GUI match needs when it is missing, then plays Falconte against Fairy-Max in
# the real xboard, headless. Artefacts (PGN, xboard's debug log) stay in build/e2e.
set -e
cd "$(dirname "$0")/../.."
PATH="$PATH:/usr/games"
missing=""
command -v xboard >/dev/null 2>&1 || missing="$missing xboard"
command -v fairymax >/dev/null 2>&1 || missing="$missing fairymax"
command -v xvfb-run >/dev/null 2>&1 || missing="$missing xvfb xauth"
if [ -n "$missing" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "e2e needs$missing; install them (apt-get install$missing) or run as root" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing >/dev/null
fi
export PATH
start=$(date +%s)
status=0
python3 tools/e2e/xboardMatch.py build build/e2e "${E2E_GAMES:-2}" || status=$?
echo "e2e took $(( $(date +%s) - start )) s"
exit $status
