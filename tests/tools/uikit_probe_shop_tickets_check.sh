#!/usr/bin/env bash
# Checks the owned tickets area of the shop scene of build/bin/uikit-probe: the header counts, the
# tabs a ticket goes to with their badges and none marks, the three kinds of expiry in Tokyo time,
# a ticket that runs out leaving at the next hour, and bad lines. Usage:
# uikit_probe_shop_tickets_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The probe's clock starts at 2026-01-01 00:00 UTC, 09:00 in Tokyo.
now=1767225600000
hour=3600000
ticket() { printf '{"ticketId": "%s", "itemId": "%s", "ticketType": "%s", "expiryTime": "%s", "ticketName": "%s"}' "$@"; }

fixture="$work/shop.json"
{
    printf '{"shops": [], "rental": null, "closed_exists": false, "closed": [], "tickets": ['
    # Ends 20:30 Tokyo today; ends 08:30 Tokyo tomorrow, within a day; ends in three days.
    ticket today "S00004-T-001-ticket_sr" SR $((now + 11 * hour + 30 * 60000)) "SRチケット"; printf ','
    ticket tomorrow "S00002-T-001-ticket_n" N $((now + 23 * hour + 30 * 60000)) "Nチケット"; printf ','
    ticket later "S01001-T-001-ticket_10" MS_10 $((now + 72 * hour + 5 * 60000)) "10連チケット"; printf ','
    ticket choice "S02002-T-001-chc_ticket_r" CHOICE_R $((now + 30 * 60000 + 30000)) "チョイスR"; printf ','
    ticket gone "S00002-T-001-ticket_n" N $((now - 1)) "期限切れ"
    printf '], "items": [{"id": "S00004-T-001-ticket_sr", "category": "TICKET", "rarity": "SR"}]}\n'
} >"$fixture"
empty="$work/empty.json"
printf '{"shops": [], "tickets": []}\n' >"$empty"

# run FIXTURE SCRIPT: the ticket area's lines of the script's output.
run() { printf '%b' "$2" | "$probe" shop --fixture "$1" --tz +09:00 | grep -E '^(count|tab|row) ' || true; }
expect_lines() {
    local what=$1 fixture=$2 script=$3 out line
    shift 3
    out=$(run "$fixture" "$script")
    for line in "$@"; do
        printf '%s\n' "$out" | grep -qxF -- "$line" || fail "$what: no line '$line' in
$out"
    done
}
expect_no_line() {
    local what=$1 fixture=$2 script=$3 pattern=$4 out
    out=$(run "$fixture" "$script")
    if printf '%s\n' "$out" | grep -qE -- "$pattern"; then fail "$what: a line matches '$pattern' in
$out"; fi
}
expect_malformed() {
    local script=$1 status=0 err
    err=$(printf '%b' "$script" | "$probe" shop --fixture "$fixture" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "exit $status, expected 2, for: $script"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr for: $script: $err"
}

# --- Tabs by type, soonest first; counts per type; the expired ticket nowhere.
expect_lines "placement" "$fixture" 'tickets\n' \
    'count N ×1' 'count SR ×1' 'count MS_10 ×1' 'count CHOICE_R ×1' 'count CHOICE_SSR ×0' \
    'tab Gacha 3 badge=3 noitem=false' 'tab Choice 1 badge=1 noitem=false' \
    'row Gacha 0 today name=SRチケット expire=あと11時間 soon' \
    'row Gacha 1 tomorrow name=Nチケット expire=あと23時間 normal' \
    'row Gacha 2 later name=10連チケット expire=2026/1/4 09:05まで normal' \
    'row Choice 0 choice name=チョイスR expire=あと30分 soon'
expect_no_line "expired" "$fixture" 'tickets\n' ' gone '

# --- Nothing owned: both none marks, no badge, every type at 0.
expect_lines "empty" "$empty" 'tickets\n' 'tab Gacha 0 badge=hidden noitem=true' \
    'tab Choice 0 badge=hidden noitem=true' 'count N ×0' 'count CHOICE_SR ×0'

# --- A ticket that runs out stays until the hour turns, then leaves with its count.
expect_lines "expired, same hour" "$fixture" 'tickets\nexpire choice\nframes 2\ntickets\n' 'tab Choice 1 badge=1 noitem=false'
out=$(run "$fixture" 'tickets\nexpire choice\nhour\ntickets\n' | tail -n 20)
printf '%s\n' "$out" | grep -qxF 'tab Choice 0 badge=hidden noitem=true' || fail "after the hour: $out"
printf '%s\n' "$out" | grep -qxF 'count CHOICE_R ×0' || fail "count after the hour: $out"
printf '%s\n' "$out" | grep -qxF 'tab Gacha 3 badge=3 noitem=false' || fail "gacha after the hour: $out"

# --- Bad lines.
expect_malformed 'expire nosuch\n'
expect_malformed 'expire\n'
expect_malformed 'tickets now\n'
expect_malformed 'hour 2\n'

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "uikit-probe shop tickets: all checks passed"
