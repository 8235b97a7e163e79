# Sourced by the probe checks: `fail` counts a failed check; `has WHAT SCRIPT LINE...` checks that
# every LINE appears in the output of `run SCRIPT`, which the sourcing check defines.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has() {
    local what=$1 script=$2 out
    shift 2
    out=$(run "$script") || { fail "$what: exit $?"; return; }
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$out" || fail "$what: no line '$line' in
$out"
    done
}
