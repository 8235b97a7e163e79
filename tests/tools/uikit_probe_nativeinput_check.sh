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
has "panel at rest" "$out" '^panel 0$'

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

# The fallback bar: created without native calls, its right button follows the text and sends.
out=$(run 'chat create 100 1 true\nframes 2\nprint\nchat type "yo"\nframes 2\nprint\nchat press right\nchat press stamp\nchat press plus\nframes 2\nprint\nchat hide\nchat dispose\nframes 1\nprint\n')
has "fallback bar created" "$out" '^[0-9]+ Bar onCreated$'
has "fallback bar height" "$out" '^[0-9]+ Bar onHeightChangedAction 100$'
has "voice while empty" "$out" '^bar name Bar-'"$guid"' text "" right Voice$'
has "fallback bar typing" "$out" '^[0-9]+ Bar onTextEditedAction "yo"$'
has "send once typed" "$out" '^bar name Bar-'"$guid"' text "yo" right Send$'
has "fallback send" "$out" '^[0-9]+ Bar onSendAction "yo"$'
has "fallback stamp" "$out" '^[0-9]+ Bar onStampAction$'
has "fallback plus" "$out" '^[0-9]+ Bar onPlusAction$'
has "emptied after send" "$out" '^bar name Bar-'"$guid"' text "" right Voice$'
has "hidden height" "$out" '^[0-9]+ Bar onHeightChangedAction 0$'
has "disposed" "$out" '^bar name Bar-'"$guid"' text "" right -$'
if grep -q ' call ' <<<"$out"; then fail "the fallback bar made a native call"; fi
out=$(run 'chat create 100 0 false\nframes 2\nprint\nchat press right\nchat press plus\nframes 2\n')
has "send disabled in text-only mode" "$out" '^bar name Bar-'"$guid"' text "" right SendDisabled$'
if grep -qE 'onSendAction|onPlusAction' <<<"$out"; then fail "a disabled send or a hidden plus button reported"; fi

status=0
printf 'nosuch\n' | "$probe" nativeinput >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "an unknown command exits $status"
status=0
"$probe" nativeinput --bogus </dev/null >/dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "an unknown option exits $status"

[ "$failures" = 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "nativeinput scene: all checks passed"
