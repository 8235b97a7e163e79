#!/usr/bin/env bash
# Checks build/bin/voicezip against Debian's zip and unzip: archives it packs open with unzip -P,
# archives zip -P makes open with it, and what must fail fails with one line on stderr.
# Usage: voicezip_check.sh TOOL_DIR
set -euo pipefail
voicezip="$1/voicezip"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PLUMETTA_CACHE="$work/cache" PLUMETTA_DATA="$work/data"
mkdir -p "$PLUMETTA_CACHE"
export PLUMETTA_PASSWORD='voice pass 1'
cd "$work"

# A fake recording: a WAV header and noise.
{ printf 'RIFF\x24\x00\x01\x00WAVEfmt '; head -c 70000 /dev/urandom; } > clip.wav

# Expects exit code $1 and exactly one line on stderr from the rest of the command.
expect_one_line() {
    local code=$1 what=$2; shift 2
    local status=0
    "$@" 2> err.txt >/dev/null || status=$?
    [ "$status" = "$code" ] || fail "$what: exit $status, expected $code"
    [ "$(wc -l < err.txt)" = 1 ] || fail "$what: stderr was: $(cat err.txt)"
}

# --- ours to unzip
"$voicezip" pack --entry voice.wav clip.wav ours.zip
listing=$(unzip -Z1 ours.zip)
[ "$listing" = "voice.wav" ] || fail "entries of our archive: $listing"
# Read whole first: grep -q would stop reading early, and pipefail would count unzip's broken pipe.
details=$(unzip -Z -v ours.zip)
grep -q 'file security status:.*encrypted' <<<"$details" || fail "our entry is not encrypted"
grep -q 'compression method:.*deflated' <<<"$details" || fail "our entry is not deflated"
unzip -p -P "$PLUMETTA_PASSWORD" ours.zip voice.wav > from-unzip.wav
cmp -s clip.wav from-unzip.wav || fail "unzip -P gave other bytes than were packed"
if unzip -p -P 'not it' ours.zip voice.wav > /dev/null 2>&1; then fail "unzip opened our archive with a wrong password"; fi
"$voicezip" unpack ours.zip back.wav
cmp -s clip.wav back.wav || fail "our own round trip changed the bytes"

# --- zip's to ours
zip -q -P "$PLUMETTA_PASSWORD" -j theirs.zip clip.wav
"$voicezip" unpack theirs.zip from-zip.wav
cmp -s clip.wav from-zip.wav || fail "zip -P archive gave other bytes"
zip -q -0 -P "$PLUMETTA_PASSWORD" -j stored.zip clip.wav
"$voicezip" unpack stored.zip from-stored.wav
cmp -s clip.wav from-stored.wav || fail "stored zip -P archive gave other bytes"

mkdir -p tree/empty/deeper tree/clips
zip -q -r -P "$PLUMETTA_PASSWORD" folders.zip tree/empty
"$voicezip" unpack folders.zip folders.out
[ -f folders.out ] && [ ! -s folders.out ] || fail "an archive of folders did not give an empty file"
cp clip.wav tree/clips/voice.wav
zip -q -r -P "$PLUMETTA_PASSWORD" tree.zip tree
"$voicezip" unpack tree.zip tree.out
cmp -s clip.wav tree.out || fail "the first file below folders was not the one given"

# --- what must fail
expect_one_line 1 "wrong password" env PLUMETTA_PASSWORD='not it' "$voicezip" unpack theirs.zip x.out
head -c 300 theirs.zip > damaged.zip
expect_one_line 1 "damaged archive" "$voicezip" unpack damaged.zip x.out
head -c $((17 * 1024 * 1024)) /dev/zero > big.wav
zip -q -P "$PLUMETTA_PASSWORD" -j big.zip big.wav
expect_one_line 1 "archive over the size cap" "$voicezip" unpack big.zip x.out
mkdir many
for i in $(seq 1 20); do echo "$i" > "many/$i.wav"; done
zip -q -r -P "$PLUMETTA_PASSWORD" many.zip many
expect_one_line 1 "archive over the entry cap" "$voicezip" unpack many.zip x.out
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("escape.zip", "w") as z:
    z.writestr("voice.wav", b"ok")
    z.writestr("../escaped.wav", b"evil")
PY
expect_one_line 1 "entry leading out of the folder" "$voicezip" unpack escape.zip x.out
[ ! -e ../escaped.wav ] && [ ! -e escaped.wav ] || fail "an entry was written by its own name"
expect_one_line 1 "packing over the size cap" "$voicezip" pack --entry voice.wav big.wav x.zip
expect_one_line 1 "missing input" "$voicezip" unpack nothing.zip x.out

expect_one_line 2 "no arguments" "$voicezip"
expect_one_line 2 "unknown command" "$voicezip" shrink a b
expect_one_line 2 "pack without --entry" "$voicezip" pack clip.wav x.zip
expect_one_line 2 "no password" env -u PLUMETTA_PASSWORD "$voicezip" unpack ours.zip x.out
expect_one_line 2 "empty password" env PLUMETTA_PASSWORD= "$voicezip" unpack ours.zip x.out

[ -z "$(ls -A "$PLUMETTA_CACHE")" ] || fail "the cache folder holds leftovers: $(ls -A "$PLUMETTA_CACHE")"

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "voicezip: all checks passed"
