#!/usr/bin/env bash
# build/bin/listlayout lays out the vertical example: padding top 20 and bottom 10, spacing 10,
# three elements 100 high stand at y = -20, -130 and -240 in a content 350 high.
# Usage: listlayout_example_check.sh TOOL_DIR
set -euo pipefail
expected='> padding 0 0 20 10
> spacing 10
> init 3
> print
content 300 350
anchored 0 0
range -1 3
effective true
cell 0 0 0 -20 100 100 active
cell 1 1 0 -130 100 100 active
cell 2 2 0 -240 100 100 active
pool 0'
actual=$(printf 'padding 0 0 20 10\nspacing 10\ninit 3\nprint\n' | "$1/listlayout")
if [ "$actual" != "$expected" ]; then
    printf 'FAIL: listlayout printed\n%s\nexpected\n%s\n' "$actual" "$expected" >&2
    exit 1
fi
echo "listlayout example: ok"
