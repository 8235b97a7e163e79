#!/usr/bin/env bash
# End-to-end checks of build/bin/timetext: the time texts at fixed server times around midnight,
# month and year ends at UTC+9 and in other zones, the fixed formats against GNU date, and bad
# arguments exit 2 with one line on stderr. Usage: timetext_check.sh TOOL_DIR
set -euo pipefail
timetext="$1/timetext"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expect() {  # expected stdout, then the tool's arguments
    local want=$1 got
    shift
    got=$("$timetext" "$@" 2>&1) || { fail "exit $?: $*: $got"; return; }
    [ "$got" = "$want" ] || fail "$*: got '$got', expected '$want'"
}
expect_exit2() {
    local rc=0 err
    err=$("$timetext" "$@" 2>&1 >/dev/null) || rc=$?
    [ "$rc" = 2 ] || fail "exit $rc, expected 2: $*"
    [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr: $*: $err"
}

at() {  # expected, now, function and arguments, all at UTC+9
    local want=$1 now=$2
    shift 2
    expect "$want" --now "$now" --tz +09:00 "$@"
}

# --- fixed formats: 2024-05-03 09:05 at UTC+9
now=2024-05-03T00:05:00Z
at "09:05" $now FormatTime $now
at "2024/5/3 09:05" $now FormatDateTime $now
at "2024/5/3" $now FormatDate $now
at "2024/5/3 (金)" $now FormatDateWithWeek $now
at "2024/5/3 (金)" $now FormatDateWithWeek $now false
at "2024/5/3 (金) 09:05" $now FormatDateWithWeek $now true
at "金曜日" $now ToJapaneseDayOfWeek $now
# The same instant written with its offset.
at "2024/5/3 09:05" $now FormatDateTime 2024-05-03T09:05:00+09:00
# Local midnight, month end (leap day) and year end: 15:00 UTC is the next local day.
at "2024/5/4 (土) 00:00" $now FormatDateWithWeek 2024-05-03T15:00:00Z true
at "2024/5/3 (金) 23:59" $now FormatDateWithWeek 2024-05-03T14:59:59Z true
at "2024/3/1 (金)" $now FormatDateWithWeek 2024-02-29T15:00:00Z
at "2024/2/29 (木)" $now FormatDateWithWeek 2024-02-29T14:59:00Z
at "2025/1/1 (水) 00:00" $now FormatDateWithWeek 2024-12-31T15:00:00Z true
at "火曜日" $now ToJapaneseDayOfWeek 2024-12-31T14:59:59Z
# Other zones.
expect "2024/5/2 19:05" --now $now --tz -05:00 FormatDateTime $now
expect "05:35" --now $now --tz +05:30 FormatTime $now
expect "2024/5/3 00:05" --tz +00:00 --now $now FormatDateTime $now

# --- relative texts
at "1分前" 2024-05-03T00:05:59Z ToHowLongAgoString $now
at "1時間前" 2024-05-03T01:06:00Z ToHowLongAgoString $now
at "1時間前" 2024-05-03T02:04:00Z ToHowLongAgoString $now
at "72時間前" 2024-05-06T00:05:00Z ToHowLongAgoString $now
at "1分前" $now ToHowLongAgoString 2024-05-03T00:05:00.5Z
at "1分未満後" $now ToHowLongAgoString 2024-05-03T00:05:30Z
at "2時間後" $now ToHowLongAgoString 2024-05-03T02:35:00Z

at "24時間" $now ToRemainingTimeString 2024-05-04T00:05:00Z
at "1日" $now ToRemainingTimeString 2024-05-04T00:05:01Z
at "60分" $now ToRemainingTimeString 2024-05-03T01:05:00Z
at "1分未満" $now ToRemainingTimeString 2024-05-03T00:06:00Z
at "1分未満" $now ToRemainingTimeString $now
at "0秒" $now ToRemainingTimeString 2024-05-03T00:04:59.999Z

# Calendar days at UTC+9: 00:01 sees 23:59 of the day before as yesterday.
at "昨日" 2024-05-02T15:01:00Z ToHowManyDaysAgo 2024-05-02T14:59:00Z
at "今日" 2024-05-03T14:59:00Z ToHowManyDaysAgo 2024-05-02T15:00:00Z
at "3日前" 2024-05-03T00:05:00Z ToHowManyDaysAgo 2024-04-29T23:00:00Z
at "1時間後" 2024-05-03T14:00:00Z ToHowManyDaysAgo 2024-05-03T15:30:00Z
at "14時間後" 2024-05-03T11:00:00Z ToHowManyDaysAgo 2024-05-04T01:00:00Z
# Month end: both instants are 29 February in UTC, a local day apart.
at "昨日" 2024-02-29T15:10:00Z ToHowManyDaysAgo 2024-02-29T14:50:00Z
# Year end.
at "昨日" 2024-12-31T15:00:30Z ToHowManyDaysAgo 2024-12-31T03:00:00Z
at "3日前" 2024-12-31T15:00:30Z ToHowManyDaysAgo 2024-12-28T15:00:00Z

at "あと24時間" $now ToRemainingTimeOverDayDateTimeString 2024-05-04T00:05:00Z
at "2024/5/4 09:06まで" $now ToRemainingTimeOverDayDateTimeString 2024-05-04T00:06:00Z
at "2024/5/4 09:06まで" $now ToRemainingTimeOverDayDateTimeString 2024-05-04T00:06:00Z false
at "あと1日" $now ToRemainingTimeOverDayDateTimeString 2024-05-04T00:06:00Z true
at "0秒" $now ToRemainingTimeOverDayDateTimeString 2024-05-03T00:04:00Z true

at "True" $now IsTimeLeft 2024-05-03T01:05:00Z 3600
at "False" $now IsTimeLeft 2024-05-03T01:05:00Z 3599.5
at "True" $now IsTimeLeft 2024-05-02T00:00:00Z 0
at "True" $now IsTimeLeft 2024-05-03T00:04:50Z -10
at "False" $now IsTimeLeft 2024-05-03T00:05:10Z -10

at "1日間" $now ToTerm 90000000
at "24時間" $now ToTerm 86400000
at "0分間" $now ToTerm 60000
at "1分間" $now ToTerm 60001
at "0分間" $now ToTerm -5000

# --- the fixed formats agree with GNU date in several zones
for zone in +09:00 -05:00 +05:30 +00:00 -09:30 +14:00; do
    sign=${zone:0:1}
    posix="XXX$([ "$sign" = + ] && echo - || echo +)${zone:1}"  # POSIX TZ counts west positive
    for epoch in 1714694700 1709218800 1735657199 1735657200 951782400 4102444799; do
        iso=$(date -u -d "@$epoch" +%Y-%m-%dT%H:%M:%SZ)
        expect "$(TZ=$posix date -d "@$epoch" '+%Y/%-m/%-d %H:%M')" --now $now --tz $zone FormatDateTime "$iso"
        expect "$(TZ=$posix date -d "@$epoch" '+%Y/%-m/%-d')" --now $now --tz $zone FormatDate "$iso"
        expect "$(TZ=$posix date -d "@$epoch" '+%H:%M')" --now $now --tz $zone FormatTime "$iso"
    done
done

# --- bad arguments
expect_exit2
expect_exit2 --now $now FormatTime $now
expect_exit2 --tz +09:00 FormatTime $now
expect_exit2 --now $now --tz +09:00
expect_exit2 --now $now --tz +09:00 NoSuchFunction $now
expect_exit2 --now $now --tz +09:00 FormatTime
expect_exit2 --now $now --tz +09:00 FormatTime $now extra
expect_exit2 --now 2024-05-03T00:05:00 --tz +09:00 FormatTime $now
expect_exit2 --now 2024-05-03 --tz +09:00 FormatTime $now
expect_exit2 --now 2024-13-03T00:05:00Z --tz +09:00 FormatTime $now
expect_exit2 --now "2024/05/03 00:05:00 +09:00" --tz +09:00 FormatTime $now
expect_exit2 --now $now --tz 09:00 FormatTime $now
expect_exit2 --now $now --tz +15:00 FormatTime $now
expect_exit2 --now $now --tz +09:60 FormatTime $now
expect_exit2 --now $now --now $now --tz +09:00 FormatTime $now
expect_exit2 --now $now --tz +09:00 FormatTime yesterday
expect_exit2 --now $now --tz +09:00 FormatDateWithWeek $now yes
expect_exit2 --now $now --tz +09:00 ToRemainingTimeOverDayDateTimeString $now 1
expect_exit2 --now $now --tz +09:00 IsTimeLeft $now
expect_exit2 --now $now --tz +09:00 IsTimeLeft $now 1h
expect_exit2 --now $now --tz +09:00 IsTimeLeft $now nan
expect_exit2 --now $now --tz +09:00 ToTerm 1.5
expect_exit2 --now $now --tz +09:00 ToTerm 9223372036854775807
expect_exit2 --now $now --tz +09:00 ToTerm 99999999999999999999

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "timetext: all checks passed"
