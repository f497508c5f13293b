#!/bin/sh
# Installs what is missing, builds the client and the backend double (nothing
# else: the tests and benchmarks are left to scripts/test.sh), starts the double
# on loopback and opens the client window.
# Without a display the client runs in a virtual X display, inside a session bus
# of its own with an unlocked keyring, as the tests do; unlike theirs, this
# keyring lives under HOME and is kept, so the session cookie and the passcode
# record the client stores are there at the next start.
set -eu
cd "$(dirname "$0")/.."
PORT=${KORVALENT_DOUBLE_PORT:-8787}
./scripts/install-deps.sh
BUILD_DIR=build-run BUILD_TARGETS="korvalent korvalent-backend" \
  ./scripts/build.sh -DKORVALENT_BACKEND_URL="http://127.0.0.1:$PORT/" -DKORVALENT_BUILD_BENCH=OFF

build-run/tests/backend/korvalent-backend --port "$PORT" &
double=$!
trap 'kill $double 2>/dev/null || true' EXIT INT TERM
sleep 1

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  build-run/src/korvalent
  exit
fi

echo "No display found: running the client in a virtual X display (xvfb-run), with a session bus and a keyring of its own."
# The keyring's folder is the daemon's alone (its XDG_DATA_HOME): a keyring the
# user already has under ~/.local/share/keyrings is never opened or rewritten.
# Its password is this fixed word, so it guards the development run's secrets no
# better than the folder's permissions do.
KEYRING_HOME=${KORVALENT_RUN_KEYRING:-$HOME/.local/share/korvalent-run}
mkdir -p "$KEYRING_HOME"
chmod 700 "$KEYRING_HOME"
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -w "${XDG_RUNTIME_DIR:-/nonexistent}" ]; then
  # Only the bus's and the daemon's sockets go here.
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/korvalent-run.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  trap 'kill $double 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT INT TERM
fi
export KEYRING_HOME
dbus-run-session -- sh -c '
  echo -n korvalent-run | XDG_DATA_HOME="$KEYRING_HOME" gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec xvfb-run -a -s "-screen 0 1920x1080x24" build-run/src/korvalent
'
