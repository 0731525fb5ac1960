#!/bin/sh
# Checks that every #include "folder/file" under src/ points down the layers
# or stays in its own folder:
#   base < store < recipe < (list editing print exchange feeds share tools kitchen) < app
# The feature folders share one level and never include one another.
# Prints each offending file and include and fails when there is one.
cd "$(dirname "$0")/.." || exit 2

find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
    grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | sed "s|^|$file:|"
done | awk '
function level(dir) {
    if (dir == "base") return 0
    if (dir == "store") return 1
    if (dir == "recipe") return 2
    if (dir == "list" || dir == "editing" || dir == "print" || dir == "exchange" || \
        dir == "feeds" || dir == "share" || dir == "tools" || dir == "kitchen") return 3
    if (dir == "app") return 4
    return -1
}
{
    split($0, parts, ":")
    file = parts[1]; line = parts[2]
    split(file, p, "/"); from = p[2]
    match($0, /"[^"]*"/)
    target = substr($0, RSTART + 1, RLENGTH - 2)
    if (index(target, "/") == 0) next            # a file beside it
    split(target, t, "/"); to = t[1]
    if (to == from) next
    lf = level(from); lt = level(to)
    if (lf < 0) { print file ":" line ": folder " from " has no layer"; bad = 1; next }
    if (lt < 0) { print file ":" line ": includes \"" target "\" outside the layers"; bad = 1; next }
    if (lt >= lf) {
        print file ":" line ": includes \"" target "\" (" to " is not below " from ")"
        bad = 1
    }
}
END { exit bad }
'
status=$?
if [ $status -ne 0 ]; then
    echo "Include rule broken: an include may point only down the layers or stay in its folder." >&2
    exit 1
fi
echo "Include layers: fine."
