#!/bin/sh
# The Debian package as a user meets it (make package-test; as root, as it installs and removes
# the package; installs lintian, xboard, Xvfb, Fairy-Max and man when missing):
#   lintian finds no error in it (its warnings are printed);
#   dpkg -i installs it (apt-get install -f brings what it depends on);
#   falconte --version answers from the PATH, and man falconte opens its manual page;
#   /usr/share/doc/falconte holds the user's README beside the copyright;
#   xboard adds Falconte to its engines by itself (Debian's xboard has -autoInstall on);
#   one short game in xboard with the installed command "falconte xboard" ends normally;
#   the settings in /etc/falconte are read, and an edited copy survives a reinstall;
#   dpkg -r removes every file it installed but that edited settings file; a purge then the rest.
# Artefacts (lintian's report, xboard's settings, log and PGN) stay in <deb build>/package-test.
# Usage: sh tools/e2e/package.sh <deb build folder>
set -e
cd "$(dirname "$0")/../.."
build=${1:-build-deb}
deb=$(ls "$build"/falconte_*_amd64.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    echo "no falconte_*_amd64.deb in $build: run make deb first" >&2
    exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "the package test installs and removes the package: run it as root" >&2
    exit 1
fi
version=$(dpkg-deb -f "$deb" Version)
out=$(cd "$build" && pwd)/package-test
rm -rf "$out"
mkdir -p "$out"
sh tools/windows/need.sh lintian xboard xvfb xauth fairymax man-db
PATH="/usr/games:$PATH"
export PATH
start=$(date +%s)
failures=0
pass() { echo "ok:   $*"; }
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A package of this name left by an earlier run would hide what this one installs.
dpkg --purge falconte >/dev/null 2>&1 || true

# lintian: no error; the warnings and notes are reported as they are.
lintian --allow-root --display-info "$deb" >"$out/lintian.txt" 2>&1 || true
sed 's/^/      /' "$out/lintian.txt"
if grep -q '^E: ' "$out/lintian.txt"; then
    fail "lintian: $(grep -c '^E: ' "$out/lintian.txt") errors"
else
    pass "lintian: no error, $(grep -c '^W: ' "$out/lintian.txt") warnings"
fi

# Installing, as a user does with a downloaded package.
if dpkg -i "$deb" >"$out/install.txt" 2>&1 ||
    DEBIAN_FRONTEND=noninteractive apt-get install -f -y -q >>"$out/install.txt" 2>&1; then
    pass "dpkg -i $deb"
else
    fail "dpkg -i $deb (see $out/install.txt)"
    exit 1
fi
dpkg-query -W -f='${Status}\n' falconte | grep -q "install ok installed" ||
    fail "the package is not installed after dpkg -i"
dpkg -L falconte >"$out/files.txt"

# The command on the PATH.
found=$(command -v falconte || true)
answer=$(cd / && timeout 10 falconte --version 2>&1 || true)
if [ "$found" = /usr/games/falconte ] && [ "$answer" = "Falconte $version" ]; then
    pass "falconte --version from the PATH ($found): $answer"
else
    fail "falconte --version from the PATH: '$found' answered '$answer'"
fi

# The manual page, with the same version.
page=$(MANWIDTH=100 man -P cat falconte 2>&1 || true)
if echo "$page" | grep -q "falconte - chess engine" && echo "$page" | grep -q "Falconte $version"; then
    pass "man falconte: $(echo "$page" | grep -c '') lines, Falconte $version"
else
    fail "man falconte: $(echo "$page" | head -n 3)"
fi

# The user's documentation: a README that tells where this package keeps the settings.
if grep -q "/etc/falconte/Falconte.cfg" /usr/share/doc/falconte/README 2>/dev/null &&
    [ -f /usr/share/doc/falconte/copyright ]; then
    pass "/usr/share/doc/falconte: $(ls /usr/share/doc/falconte | tr '\n' ' ')"
else
    fail "/usr/share/doc/falconte lacks the README or the copyright: $(ls /usr/share/doc/falconte)"
fi

# The settings: read through the link beside the program, a configuration file of the package.
# The UCI handshake shows the hash size they set.
sed -i 's/^TABELLA_HASH .*/TABELLA_HASH 16/' /etc/falconte/Falconte.cfg
handshake=$(cd / && printf 'uci\nquit\n' | timeout 10 falconte uci 2>&1 || true)
if echo "$handshake" | grep -q "^option name Hash type spin default 16 " &&
    echo "$handshake" | grep -q "^id name Falconte $version$"; then
    pass "the edited /etc/falconte/Falconte.cfg is read (Hash 16), id name Falconte $version"
else
    fail "the edited settings are not read: $handshake"
fi
dpkg -i "$deb" >>"$out/install.txt" 2>&1 || fail "reinstalling $deb"
if grep -q "^TABELLA_HASH 16$" /etc/falconte/Falconte.cfg; then
    pass "the edited settings survive a reinstall"
else
    fail "a reinstall replaced the edited settings"
fi

# xboard adds the new engine by itself: started with the settings file of a new user, ended by
# SIGTERM after a few seconds, it saves its engine list with Falconte's line in it.
home="$out/home"
mkdir -p "$home"
HOME="$home" timeout 60 xvfb-run -a sh -c '
    xboard -saveSettingsFile "$1" -saveSettingsOnExit true >"$2" 2>&1 &
    xboard=$!
    sleep 6
    kill -TERM $xboard
    wait $xboard' - "$out/xboardrc" "$out/xboard-output.txt" || true
names=$(sed -n '/^-firstChessProgramNames {/,/^}/p' "$out/xboardrc" 2>/dev/null)
if echo "$names" | grep -q '^"*falconte xboard'; then
    pass "xboard put Falconte in its engine list: $(echo "$names" | grep 'falconte xboard')"
else
    fail "xboard's saved engine list has no Falconte: $names"
fi

# One short game in xboard with the installed command, against Fairy-Max: ended normally, with
# the program's settings found (no missing-settings message reached xboard).
HOME="$home" timeout 600 xvfb-run -a xboard -fcp "falconte xboard" -scp fairymax -mg 1 \
    -tc 0:20 -mps 40 -adjudicateDrawMoves 60 -sgf "$out/game.pgn" -xexit -noGUI \
    -autoCallFlag true -testClaims true -saveSettingsOnExit false \
    -debug -nameOfDebugFile "$out/xboard.log" >"$out/game-output.txt" 2>&1 || true
result=$(sed -n 's/^\[Result "\(.*\)"\]$/\1/p' "$out/game.pgn" 2>/dev/null)
players=$(sed -n 's/^\[\(White\|Black\) "\(.*\)"\]$/\2/p' "$out/game.pgn" 2>/dev/null | tr '\n' ' ')
ending=$(grep -o '{[^{}]*} *\(1-0\|0-1\|1/2-1/2\|\*\) *$' "$out/game.pgn" 2>/dev/null | tail -n 1)
if [ -z "$result" ] || [ "$result" = "*" ]; then
    fail "the game in xboard has no result (see $out)"
elif echo "$ending" | grep -qiE 'forfeit|illegal|false|time|crash'; then
    fail "the game in xboard ended abnormally: $ending"
elif grep -q "manca il file" "$out/xboard.log"; then
    fail "the installed program did not find its settings"
else
    pass "a game in xboard with \"falconte xboard\": $players$ending"
fi

# Removal: every file the package installed is gone but the edited settings file.
dpkg -r falconte >"$out/remove.txt" 2>&1 || fail "dpkg -r falconte"
left=""
while read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then left="$left $path"; fi
done <"$out/files.txt"
if [ "$left" = " /etc/falconte/Falconte.cfg" ] && grep -q "^TABELLA_HASH 16$" /etc/falconte/Falconte.cfg &&
    [ ! -e /usr/lib/games/falconte ] && [ ! -e /usr/share/doc/falconte ]; then
    pass "dpkg -r removed $(grep -c '' "$out/files.txt") paths but the edited settings"
else
    fail "dpkg -r left:$left"
fi
dpkg --purge falconte >>"$out/remove.txt" 2>&1 || fail "dpkg --purge falconte"
[ ! -e /etc/falconte ] || fail "dpkg --purge left /etc/falconte"

echo "package test took $(($(date +%s) - start)) s; artefacts in $out"
[ "$failures" -eq 0 ]
