#!/bin/sh
# The manual page against the program: the UCI options its "UCI options" section lists must be
# the ones the program offers in its "uci" handshake, in the same order, each with its type and
# range ("Hash (spin 1..4294)", "Ponder (check, default false)", "BookStart (string)"), so that a
# new, renamed or re-ranged option cannot go undocumented. With groff installed, the page must
# also format without a warning.
# Usage: sh tools/checkManual.sh <program> <manual page>
set -e
program=$1
page=$2
if [ ! -x "$program" ] || [ ! -f "$page" ]; then
    echo "usage: sh tools/checkManual.sh <program> <manual page>" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The handshake's option lines as the page's tags: "option name Clear Hash type button" becomes
# "Clear Hash (button)", a spin its range, a check its default (a spin's and a string's default
# come from the settings, so the page explains them in words).
printf 'uci\nquit\n' | "$program" >"$work/handshake"
sed -n 's/^option name \(.*\) type \([a-z]*\)\(.*\)$/\1|\2|\3/p' "$work/handshake" |
    while IFS='|' read -r name type rest; do
        case $type in
        spin)
            low=$(echo "$rest" | sed -n 's/.* min \([-0-9]*\).*/\1/p')
            high=$(echo "$rest" | sed -n 's/.* max \([-0-9]*\).*/\1/p')
            echo "$name (spin $low..$high)"
            ;;
        check) echo "$name (check, default $(echo "$rest" | sed -n 's/.*default \([a-z]*\).*/\1/p'))" ;;
        *) echo "$name ($type)" ;;
        esac
    done >"$work/offered"
if [ ! -s "$work/offered" ]; then
    echo "checkManual: $program listed no option after \"uci\":" >&2
    cat "$work/handshake" >&2
    exit 1
fi

# The page's tags: each option is a paragraph tagged .BR "<name>" " (<type and range>)".
sed -n '/^\.SS UCI options/,/^\.SH/p' "$page" |
    sed -n 's/^\.BR "\(.*\)" " (\(.*\))"$/\1 (\2)/p' >"$work/documented"

if ! diff -u "$work/documented" "$work/offered" >"$work/difference"; then
    echo "checkManual: the UCI options of $page (-) differ from those $program offers (+):" >&2
    cat "$work/difference" >&2
    exit 1
fi

if command -v groff >/dev/null 2>&1; then
    LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 "$page" >"$work/warnings" 2>&1 || true
    if [ -s "$work/warnings" ]; then
        echo "checkManual: groff warns about $page:" >&2
        cat "$work/warnings" >&2
        exit 1
    fi
fi
echo "checkManual: the $(wc -l <"$work/offered") UCI options of $page are those $program offers"
