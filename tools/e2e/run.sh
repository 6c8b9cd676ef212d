#!/bin/sh
# Installs what the GUI matches need when it is missing, then plays Falconte against Fairy-Max in
# the real xboard, headless: first as an xboard engine, then as a UCI engine behind polyglot.
# Artefacts (PGN, xboard's and polyglot's logs) stay in build/e2e and build/e2e-uci.
set -e
cd "$(dirname "$0")/../.."
PATH="$PATH:/usr/games"
missing=""
command -v xboard >/dev/null 2>&1 || missing="$missing xboard"
command -v fairymax >/dev/null 2>&1 || missing="$missing fairymax"
command -v polyglot >/dev/null 2>&1 || missing="$missing polyglot"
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
python3 tools/e2e/xboardMatch.py build build/e2e-uci "${E2E_GAMES:-2}" --uci || status=$?
echo "e2e took $(( $(date +%s) - start )) s"
exit $status
