#!/usr/bin/env bash
# Checks the nativeinput scene of build/bin/uikit-probe: the default create record over the loopback
# native side byte for byte, the bar's pictures and its reports, the keyboard lifting the panel, and
# typing into the fallback field. Usage: uikit_probe_nativeinput_check.sh TOOL_DIR
set -euo pipefail
probe="$1/uikit-probe"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run() { printf '%b' "$1" | "$probe" --out "$work" nativeinput "${@:2}"; }
has() {
    local what=$1 output=$2 pattern=$3
    grep -qE -- "$pattern" <<<"$output" || fail "$what: no line matching $pattern in
$output"
}

out=$(run 'create\nframes 2\nprint\n' --native)
guid='[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}'
has "default create" "$out" '^[0-9]+ call com\.brivel\.input\.NativeEditText create "\{\\"gameObjectName\\":\\"Field-'"$guid"'\\",\\"x\\":100,\\"y\\":200,\\"width\\":400,\\"height\\":80,\\"fontSize\\":24,\\"characterLimit\\":100,\\"placeHolder\\":\\"Aa\\",\\"editMode\\":0,\\"lineLimit\\":100,\\"fontColor\\":\\"#FF000000\\",\\"placeHolderColor\\":\\"#FF808080\\",\\"backGroundColor\\":\\"#00000000\\",\\"gravity\\":51,\\"hAlign\\":0,\\"vAlign\\":0,\\"acceptChars\\":\\"\\"\}"$'
has "created report" "$out" '^[0-9]+ report Field-'"$guid"' OnCreated ""$'
has "created event" "$out" '^[0-9]+ Field onCreated$'
has "print" "$out" '^field name Field-'"$guid"' created true text ""$'

out=$(run 'create\nframes 2\nfocus\nframes 2\nprint\ntype "hé"\nframes 2\nunfocus\nframes 2\nprint\n' --native)
has "keyboard height" "$out" '^[0-9]+ Field onKeyboardHeightChanged 534$'
has "panel lifted" "$out" '^panel 534$'
has "outside active" "$out" '^outside active$'
has "typed" "$out" '^[0-9]+ Field onTextChanged "hé"$'
has "panel back" "$out" '^panel 0$'
has "outside inactive" "$out" '^outside inactive$'

out=$(run 'chat create 1000 1 true\nframes 2\nchat settext "hi"\nchat press right\nchat press plus\nframes 2\nprint\n' --native)
has "icons first" "$out" '^[0-9]+ call com\.brivel\.input\.ChatInputField setImage "send" bytes [0-9]+$'
has "create args" "$out" '^[0-9]+ call com\.brivel\.input\.ChatInputField create "Bar-'"$guid"'" 0 1000 1 true$'
has "height 100" "$out" '^[0-9]+ Bar onHeightChangedAction 100$'
has "send" "$out" '^[0-9]+ Bar onSendAction "hi"$'
has "plus" "$out" '^[0-9]+ Bar onPlusAction$'
for key in send send-disable stamp voice voice-disable plus; do
    [ "$(head -c 4 "$work/setImage-$key.png" | od -An -tx1 | tr -d ' ')" = 89504e47 ] || fail "setImage-$key.png is no PNG"
done

# The fallback: typing raises onTextChanged; no call reaches a native side.
out=$(run 'create\nframes 2\ntype "ab"\nframes 3\nprint\n')
has "fallback typing" "$out" '^[0-9]+ Field onTextChanged "ab"$'
if grep -q ' call ' <<<"$out"; then fail "the fallback made a native call"; fi

status=0
printf 'nosuch\n' | "$probe" nativeinput >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "an unknown command exits $status"
status=0
"$probe" nativeinput --bogus </dev/null >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "an unknown option exits $status"

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "nativeinput scene: all checks passed"
