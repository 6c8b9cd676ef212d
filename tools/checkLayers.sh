#!/bin/sh
# The folders are layers: a file includes only its own folder and the folders below it, never one
# above or beside it. Prints each include that breaks the order and fails if there is one.
# Tests follow the folder they test (tests/board includes nothing above board); the test support
# shared by all sits at the bottom, the fuzz sessions and the Windows tests at the top with the
# entry point and the tools.
cd "$(dirname "$0")/.."
layers="system board eval book search game xboard,uci top"
git ls-files '*.cpp' '*.h' | xargs grep -H '^#include "' | awk -v layers="$layers" '
BEGIN {
    n = split(layers, level, " ")
    for (i = 1; i <= n; ++i) {
        m = split(level[i], names, ",")
        for (j = 1; j <= m; ++j) rank[names[j]] = i
    }
    rank["support"] = 0
    bad = 0
}
# The folder that owns a path: its first directory, or under tests/ the one after it. Files at
# the root (the entry point) and the tools sit on top.
function owner(path,    parts, k) {
    k = split(path, parts, "/")
    if (parts[1] == "tests" && k > 2) return parts[2]
    if (k == 1 || parts[1] == "tools") return "top"
    return parts[1]
}
function rankOf(folder) { return folder in rank ? rank[folder] : rank["top"] }
{
    file = $0; sub(/:.*/, "", file)
    included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
    if (included !~ /\//) next
    from = owner(file); to = owner(included)
    if (from == to) next
    # A test may use the test support of its own folder and of the folders below.
    if (rankOf(to) < rankOf(from)) next
    if (from == "top" && to != "top") next
    printf "%s includes %s: %s is not below %s\n", file, included, to, from
    bad = 1
}
END { exit bad }'
status=$?
[ $status -eq 0 ] && echo "layers: every include runs downward ($layers)"
exit $status
