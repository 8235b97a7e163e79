#!/usr/bin/env bash
# Checks build/bin/error-dialog: a dialog of each source with its answers, the title scene's
# variants, the forced update per platform, and bad arguments.
# Usage: error_dialog_check.sh TOOL_DIR
set -uo pipefail
tool="$1/error-dialog"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check() {
    local what=$1 expected=$2 actual status=0
    shift 2
    actual=$("$tool" "$@" 2>&1) || status=$?
    [ "$status" = 0 ] || { fail "$what: exit $status: $actual"; return; }
    [ "$actual" = "$expected" ] || fail "$what: got
$actual
expected
$expected"
}

refused() {
    local what=$1 out err status=0
    shift
    err=$("$tool" "$@" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "$what: exit $status, expected 2"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && [ -n "$err" ] || fail "$what: stderr is not one line: $err"
}

check "a suspension asks for support and goes to the title" \
'dialog System
title エラー
body 停止中です
buttons サポート
paused true
press 0
clear
paused false
inquiry
scene Title' --controllable AccountSuspended --message '停止中です' --press 0

check "full maintenance: the official X page after the title with its argument" \
'dialog System
title メンテナンス中
body 完了予定など詳しい情報は\n公式Xからご確認ください
buttons 公式Xへ|閉じる
paused true
press 0
clear
paused false
scene Title maintenance_check=true
url https://x.example/plumetta' --controllable FullMaintenance --url OfficialX=https://x.example/plumetta --press 0

check "part maintenance closed: the scene stays" \
'dialog System
title メンテナンス中
body 完了予定など詳しい情報は\n公式Xからご確認ください
buttons 公式Xへ|閉じる
paused true
press 1
clear
paused false' --controllable PartMaintenance --url OfficialX=https://x.example/plumetta --press 1

check "a line break in the server's message" \
'dialog System
title エラー
body 一行目\n二行目
buttons OK
paused true
press -1
clear
paused false
scene Title force' --controllable CommonError --message $'一行目\n二行目' --press -1

check "an expired token opens nothing" 'none
paused false' --controllable RequireRefreshAccessToken

check "a cancelled call opens nothing" 'none
paused false' --system request_cancelled

check "no network, retried: the queue moves again" \
'dialog System
title エラー
body インターネットに接続されていません
buttons リトライ|キャンセル
paused true
press 0
paused false
resume 42' --system network_not_reachable --retryable --id 42 --press 0

check "no network, back key: like cancel" \
'dialog System
title エラー
body インターネットに接続されていません
buttons リトライ|キャンセル
paused true
press -1
clear
paused false
scene Title force' --system network_not_reachable --retryable --press -1

check "a network error on the title offers the official X page" \
'dialog System
title エラー
body ネットワークエラー
buttons 公式Xへ|OK
paused true
press 0
clear
paused false
url https://x.example/plumetta' --scene Title --system grpc_unknown_err --url OfficialX=https://x.example/plumetta --press 0

check "a network error on the title answered OK stays there" \
'dialog System
title エラー
body ネットワークエラー
buttons 公式Xへ|OK
paused true
press 1
clear
paused false' --scene Title --system grpc_unknown_err --press 1

check "a content error with network opens nothing" 'none
paused false' --asset

check "a content error offline on the title closes at once" \
'dialog System
title エラー
body ネットワークに接続されていません
buttons OK
paused false
closed
scene Title' --scene Title --offline --asset

check "a content error offline elsewhere waits for its button" \
'dialog System
title エラー
body ネットワークに接続されていません
buttons OK
paused false
press 0
scene Title' --offline --asset --press 0

check "a task exception hides its text and does not pause" \
'dialog System
title エラー
body システムエラー
buttons OK
paused false
press -1
scene Title' --task --message 'secret detail' --press -1

check "the forced update on Android, back to the title" \
'dialog Front
body 最新バージョンへ\nアップデートが必要です
buttons ストアへ
paused false
press -1
scene Title
url https://play.example/plumetta' --force-update --return-title --platform android \
    --url GooglePlayStorePage=https://play.example/plumetta --url AppStorePage=https://apps.example/plumetta --press -1

check "the forced update on iPhone stays on the scene" \
'dialog Front
body 最新バージョンへ\nアップデートが必要です
buttons ストアへ
paused false
press 0
url https://apps.example/plumetta' --force-update --platform iphone \
    --url GooglePlayStorePage=https://play.example/plumetta --url AppStorePage=https://apps.example/plumetta --press 0

check "the forced update elsewhere, or without an address, opens no page" \
'dialog Front
body 最新バージョンへ\nアップデートが必要です
buttons ストアへ
paused false
press 0
scene Title' --force-update --return-title --platform other --url GooglePlayStorePage=https://play.example/plumetta --press 0

check "the forced update on this build without a store address" \
'dialog Front
body 最新バージョンへ\nアップデートが必要です
buttons ストアへ
paused false
press 0' --force-update --press 0

refused "an unknown option" --controllable CommonError --bogus
refused "two sources" --controllable CommonError --task
refused "no source" --scene Home
refused "a scene that is not offered" --scene Coord --task
refused "a page that is not offered" --url Contact=https://x.example --task
refused "an address without a page" --url https://x.example --task
refused "a press below -1" --task --press -2
refused "a press that is no number" --task --press first
refused "an id that is no number" --system grpc_retry_err --id -3
refused "a message for the forced update" --force-update --message hello
refused "a platform without the forced update" --task --platform iphone
refused "a value missing" --controllable
refused "a button the dialog has not" --task --press 3

grep -q '^usage: error-dialog' <<< "$("$tool" --help)" || fail "--help prints no usage"
"$tool" -h >/dev/null || fail "-h does not exit 0"

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "error-dialog: all checks passed"
