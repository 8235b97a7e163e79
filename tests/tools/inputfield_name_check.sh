#!/bin/bash
# inputfield: a Name field typed by hardware keys capitalises each part of the name.
set -euo pipefail
tool="$1/inputfield"
last=$(printf 'select\ntype "john smith"\n' | "$tool" --content-type Name | tail -n 1)
expected='state "John Smith" 10 10 focused'
if [[ "$last" != "$expected" ]]; then
    echo "FAIL: last line was: $last" >&2
    exit 1
fi
echo "inputfield: $last"
