#!/usr/bin/env bash
# End-to-end checks of build/bin/prefsctl: values set in one run are read in another, the stored
# layout is the preference store's (checked with the openssl tool when enciphered), dump writes
# nothing, and bad arguments exit 2. Usage: prefsctl_check.sh TOOL_DIR
set -euo pipefail
prefsctl="$1/prefsctl"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset PLUMETTA_PASSWORD

expect_out() {  # expected stdout, then the command
    local want=$1 got
    shift
    got=$("$@" 2>"$work/stderr") || { fail "exit $?: ${*:2}"; return; }
    [ "$got" = "$want" ] || fail "${*:2}: got '$got', expected '$want'"
}
expect_exit() {
    local want=$1 rc=0 err
    shift
    err=$("$@" 2>&1 >/dev/null) || rc=$?
    [ "$rc" = "$want" ] || fail "exit $rc, expected $want: ${*:2}"
    [ -n "$err" ] && [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "not one line on stderr: ${*:2}: $err"
}
# Base64 of the record stream of one text, written out by hand (header, BinaryObjectString, end).
nrbf_text() {
    { printf '\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00'
      printf "\\x$(printf '%02x' "${#1}")"; printf '%s' "$1"; printf '\x0b'; } | base64 -w0
}

dir="$work/prefs"

# --- a value set in one run is read in the next, stored as the Base64 of its record stream
"$prefsctl" --dir "$dir" set Mid m
expect_out m "$prefsctl" --dir "$dir" get Mid
expect_out "$(printf 'LastTimeUserKey\tdefault\ndefault:Mid\t%s' "$(nrbf_text m)")" "$prefsctl" --dir "$dir" dump
[ "$(stat -c %a "$dir/PlayerPrefs.json")" = 600 ] || fail "the store file is not owner-only"

# --- dump changes nothing, not even in a folder that does not exist
before=$(sha256sum "$dir/PlayerPrefs.json")
stamp=$(stat -c %Y.%y "$dir/PlayerPrefs.json")
"$prefsctl" --dir "$dir" dump >/dev/null
[ "$(sha256sum "$dir/PlayerPrefs.json")" = "$before" ] && [ "$(stat -c %Y.%y "$dir/PlayerPrefs.json")" = "$stamp" ] ||
    fail "dump wrote the store"
expect_out "" "$prefsctl" --dir "$work/none" dump
[ ! -e "$work/none" ] || fail "dump created the folder"

# --- typed values, users and sub-keys
"$prefsctl" --dir "$dir" --user srv_1 set UserName "ユーザー 名"
"$prefsctl" --dir "$dir" --user srv_1 set ShowedAndroidNotificationRequest -9223372036854775808 --type long
"$prefsctl" --dir "$dir" --user srv_1 set Uid 18446744073709551615 --type ulong
"$prefsctl" --dir "$dir" --user srv_1 set Language 2147483647 --type int
"$prefsctl" --dir "$dir" --user srv_1 set Vibration false --type bool
"$prefsctl" --dir "$dir" --user srv_1 set IsSignedUp true --type bool
"$prefsctl" --dir "$dir" --user srv_1 set MasterChecksum 0.1 --type float
"$prefsctl" --dir "$dir" --user srv_1 set JwtToken 1e30 --type float
"$prefsctl" --dir "$dir" --user srv_1 set Mid_a sub-value
expect_out "ユーザー 名" "$prefsctl" --dir "$dir" --user srv_1 get UserName
expect_out -9223372036854775808 "$prefsctl" --dir "$dir" --user srv_1 get ShowedAndroidNotificationRequest --type long
expect_out 18446744073709551615 "$prefsctl" --dir "$dir" --user srv_1 get Uid --type ulong
expect_out 2147483647 "$prefsctl" --dir "$dir" --user srv_1 get Language --type int
expect_out False "$prefsctl" --dir "$dir" --user srv_1 get Vibration --type bool --default true
expect_out True "$prefsctl" --dir "$dir" --user srv_1 get IsSignedUp --type bool
expect_out 0.1 "$prefsctl" --dir "$dir" --user srv_1 get MasterChecksum --type float
expect_out 1E+30 "$prefsctl" --dir "$dir" --user srv_1 get JwtToken --type float
expect_out sub-value "$prefsctl" --dir "$dir" --user srv_1 get Mid_a
expect_out "" "$prefsctl" --dir "$dir" --user srv_1 get Mid
# Without --user the last user chosen continues.
expect_out sub-value "$prefsctl" --dir "$dir" get Mid_a
expect_out m "$prefsctl" --dir "$dir" --user default get Mid
dump=$("$prefsctl" --dir "$dir" dump)
[ "$(printf '%s\n' "$dump" | cut -f1 | head -3 | tr '\n' ' ')" = "LastTimeUserKey default:Mid srv_1:IsSignedUp " ] ||
    fail "dump is not in ordinal key order: $dump"
grep -q $'^srv_1:Mid_a\t' <<<"$dump" || fail "the sub-keyed value is not under srv_1:Mid_a"

# --- defaults: absent, unreadable as the type, expired
expect_out "" "$prefsctl" --dir "$dir" get FcmToken
expect_out fallback "$prefsctl" --dir "$dir" get FcmToken --default fallback
expect_out 7 "$prefsctl" --dir "$dir" get FcmToken --type int --default 7
expect_out "" "$prefsctl" --dir "$dir" --user srv_1 get UserName --type int
expect_out 5 "$prefsctl" --dir "$dir" --user srv_1 get UserName --type int --default 5
"$prefsctl" --dir "$dir" set FcmToken gone --expire -1
expect_out later "$prefsctl" --dir "$dir" get FcmToken --default later
"$prefsctl" --dir "$dir" set FcmToken kept --expire 3600
expect_out kept "$prefsctl" --dir "$dir" get FcmToken
grep -q $'^__ExpiredKey__\t' <<<"$("$prefsctl" --dir "$dir" dump)" || fail "no expiry table stored"

# --- an unreadable expiry table hides nothing: get prints what the store read, not a fallback
table="$work/table"
"$prefsctl" --dir "$table" set Mid m
"$prefsctl" --dir "$table" set FcmToken t --expire 3600
python3 - "$table/PlayerPrefs.json" <<'PY'
import json, sys
with open(sys.argv[1]) as f:
    store = json.load(f)
store["__ExpiredKey__"] = {"string": "not a table"}
with open(sys.argv[1], "w") as f:
    json.dump(store, f)
PY
expect_out m "$prefsctl" --dir "$table" get Mid
expect_out t "$prefsctl" --dir "$table" get FcmToken --default d
expect_out 4 "$prefsctl" --dir "$table" get Mid --type int --default 4

# --- even a get moves an unreadable store aside, owner-only, instead of saving over it, and
# removes what a killed save left behind
broken="$work/broken"
mkdir -p "$broken"
printf '{ not json' >"$broken/PlayerPrefs.json"
printf '{}' >"$broken/.PlayerPrefs.json.Ab12Cd"
expect_out "" "$prefsctl" --dir "$broken" get Mid
grep -q "moved it to $broken/PlayerPrefs.json.unreadable-" "$work/stderr" || fail "the move aside is not reported"
aside=$(ls "$broken" | grep -x 'PlayerPrefs\.json\.unreadable-[0-9]\{8\}-[0-9]\{6\}' || true)
[ -n "$aside" ] && [ "$(cat "$broken/$aside")" = "{ not json" ] || fail "the unreadable store was not kept aside: $(ls -a "$broken")"
[ -z "$aside" ] || [ "$(stat -c %a "$broken/$aside")" = 600 ] || fail "the store moved aside is not owner-only"
[ ! -e "$broken/.PlayerPrefs.json.Ab12Cd" ] || fail "a killed save's temporary file was left"
expect_out "$(printf 'LastTimeUserKey\tdefault')" "$prefsctl" --dir "$broken" dump

# --- with a password the stored text is AES-128-CBC of the Base64 text (salt "LocalSaveKey")
locked="$work/locked"
PLUMETTA_PASSWORD='install secret' "$prefsctl" --dir "$locked" set Uid u
expect_out u env PLUMETTA_PASSWORD='install secret' "$prefsctl" --dir "$locked" get Uid
expect_out "" "$prefsctl" --dir "$locked" get Uid
expect_out "" env PLUMETTA_PASSWORD='another secret' "$prefsctl" --dir "$locked" get Uid
derived=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt 'pass:install secret' -kdfopt salt:LocalSaveKey \
          -kdfopt iter:1000 PBKDF2 | tr -d ':\n')
expected=$(printf '%s' "$(nrbf_text u)" | openssl enc -aes-128-cbc -K "${derived:0:32}" -iv "${derived:32:32}" | base64 -w0)
grep -qx "default:Uid"$'\t'"$expected" <<<"$("$prefsctl" --dir "$locked" dump)" || fail "the enciphered value is not the store's layout"

# --- help
for flag in --help -h; do
    out=$("$prefsctl" "$flag") || fail "$flag exits $?"
    [[ "$out" == usage:* ]] || fail "$flag prints no usage: $out"
done

# --- failures
blocker="$work/blocker"
echo "a file" >"$blocker"
expect_exit 1 "$prefsctl" --dir "$blocker" set Mid m
expect_exit 2 "$prefsctl" get Mid
expect_exit 2 "$prefsctl" --dir "$dir"
expect_exit 2 "$prefsctl" --dir "$dir" remove Mid
expect_exit 2 "$prefsctl" --dir "$dir" get Nope
expect_exit 2 "$prefsctl" --dir "$dir" get Nope_sub
expect_exit 2 "$prefsctl" --dir "$dir" set Mid
expect_exit 2 "$prefsctl" --dir "$dir" set Mid 12x --type int
expect_exit 2 "$prefsctl" --dir "$dir" set Mid 2147483648 --type int
expect_exit 2 "$prefsctl" --dir "$dir" set Mid -1 --type ulong
expect_exit 2 "$prefsctl" --dir "$dir" set Mid yes --type bool
expect_exit 2 "$prefsctl" --dir "$dir" set Mid v --type double
expect_exit 2 "$prefsctl" --dir "$dir" set Mid v --expire soon
expect_exit 2 "$prefsctl" --dir "$dir" set Mid v --expire 1e300
expect_exit 2 "$prefsctl" --dir "$dir" get Mid --type int --default x
expect_exit 2 "$prefsctl" --dir "$dir" dump extra
expect_exit 2 "$prefsctl" --dir "$dir" --user "" get Mid
expect_exit 2 "$prefsctl" --dir "$dir" --frobnicate get Mid
# Bad arguments change nothing.
before=$(sha256sum "$dir/PlayerPrefs.json")
"$prefsctl" --dir "$dir" --user someone set Mid 12x --type int 2>/dev/null || true
[ "$(sha256sum "$dir/PlayerPrefs.json")" = "$before" ] || fail "a refused set changed the store"

# --app: the app's own folder and this install's own key, made once and kept there.
app="$work/app"
PLUMETTA_DATA="$app" PLUMETTA_SECUREKEY= "$prefsctl" --app set Uid guest-app || fail "--app set"
[ "$(stat -c %a "$app/secrets/SecureKey")" = 600 ] || fail "--app made no owner-only key"
expect_out guest-app env PLUMETTA_PASSWORD="$(cat "$app/secrets/SecureKey")" "$prefsctl" --dir "$app" get Uid
expect_out guest-app env PLUMETTA_DATA="$app" PLUMETTA_SECUREKEY= "$prefsctl" --app get Uid
expect_exit 2 env PLUMETTA_DATA="$app" "$prefsctl" --app --dir "$app" get Uid

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "prefsctl: all checks passed"
