#!/bin/sh
# Fails when the files of one folder include each other in a loop. A file and its header are
# one part (X.cpp with X.h); an include of another part of the same folder is an edge, and
# tsort finds any loop.
# usage: include-loops.sh SOURCE_ROOT FOLDER (FOLDER relative to SOURCE_ROOT/src, e.g. shell)
set -eu
root=$1
folder=$2
dir="$root/src/$folder"
[ -d "$dir" ] || { echo "no folder $dir" >&2; exit 2; }
edges=$(
    for file in "$dir"/*.cpp "$dir"/*.h; do
        [ -e "$file" ] || continue
        part=$(basename "$file"); part=${part%.*}
        # The part itself, so a part without includes still takes part.
        echo "$part $part"
        sed -n "s|^#include \"$folder/\([A-Za-z0-9_]*\)\.h\".*|\1|p" "$file" | while read -r used; do
            [ "$used" = "$part" ] || echo "$part $used"
        done
    done
)
if ! echo "$edges" | tsort >/dev/null 2>"${TMPDIR:-/tmp}/include-loops.$$"; then
    cat "${TMPDIR:-/tmp}/include-loops.$$" >&2
    rm -f "${TMPDIR:-/tmp}/include-loops.$$"
    echo "src/$folder: its files include each other in a loop" >&2
    exit 1
fi
rm -f "${TMPDIR:-/tmp}/include-loops.$$"
echo "src/$folder: no include loop"
