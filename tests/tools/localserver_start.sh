# Sourced by the checks that talk to the local server: starts TOOL_DIR/localserver (TOOL_DIR is
# the check's first argument) on loopback with its data and cache in a fresh folder $work, waits
# until it listens and sets $base to its HTTP side. The server stops and the folder goes when the
# check exits.
work=$(mktemp -d)
server_pid=
stop_localserver() {
    if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap stop_localserver EXIT
export PLUMETTA_DATA="$work/data" PLUMETTA_CACHE="$work/cache"

mkfifo "$work/ready"
"$1/localserver" > "$work/ready" 2> "$work/server.err" &
server_pid=$!
read -r ready < "$work/ready"
base="http://${ready##*http=}"
