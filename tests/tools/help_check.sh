#!/usr/bin/env bash
# Checks that every program answers --help and -h with its usage on stdout and exit 0, and an
# unknown option with one line on stderr and exit 2. Usage: help_check.sh BIN_DIR
set -uo pipefail
bin=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every program in the folder but the test and benchmark binaries, so a new tool is checked too.
programs=()
for path in "$bin"/*; do
  name=$(basename "$path")
  [ -f "$path" ] && [ -x "$path" ] || continue
  case "$name" in *_tests|bench_*) continue ;; esac
  programs+=("$name")
done
[ "${#programs[@]}" -gt 20 ] || fail "only ${#programs[@]} programs found in $bin"
for program in "${programs[@]}"; do
  for flag in --help -h; do
    status=0
    "$bin/$program" "$flag" > "$work/out" 2> "$work/err" < /dev/null || status=$?
    [ "$status" = 0 ] || fail "$program $flag: exit $status"
    head -n 1 "$work/out" | grep -q "^usage: $program" || fail "$program $flag: no usage on stdout: $(head -n 2 "$work/out")"
    [ ! -s "$work/err" ] || fail "$program $flag wrote to stderr: $(cat "$work/err")"
  done
  status=0
  "$bin/$program" --no-such-option > "$work/out" 2> "$work/err" < /dev/null || status=$?
  [ "$status" = 2 ] || fail "$program --no-such-option: exit $status, expected 2"
  [ "$(wc -l < "$work/err")" = 1 ] || fail "$program --no-such-option: not one line on stderr: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "$program --no-such-option wrote to stdout: $(cat "$work/out")"
done

[ "$failures" = 0 ] || exit 1
echo "all ${#programs[@]} programs answer --help"
