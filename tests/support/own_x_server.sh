#!/bin/sh
# Runs a command on an X server of its own (Xvfb). The server picks a free display
# itself (-displayfd), so that tests started at the same moment never race for one,
# as `xvfb-run -a`'s look for a free number does.
# Usage: own_x_server.sh command [argument ...]
set -u
tmp=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' INT TERM
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1200x24 3>"$tmp/display" 2>"$tmp/log" &
server=$!
# The server writes its display's number once it takes clients.
tries=0
while [ ! -s "$tmp/display" ]; do
  if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 300 ]; then
    cat "$tmp/log" >&2
    echo "own_x_server: the X server did not start" >&2
    exit 1
  fi
  tries=$((tries + 1))
  sleep 0.1
done
DISPLAY=:$(cat "$tmp/display")
export DISPLAY
"$@"
