#!/bin/sh
# Installs what is missing, builds the client against a local backend double,
# starts the double on loopback and opens the client window.
set -eu
cd "$(dirname "$0")/.."
PORT=${KORVALENT_DOUBLE_PORT:-8787}
./scripts/install-deps.sh
BUILD_DIR=build-run ./scripts/build.sh -DKORVALENT_BACKEND_URL="http://127.0.0.1:$PORT/" -DKORVALENT_BUILD_BENCH=OFF

build-run/tests/backend/korvalent-backend --port "$PORT" &
double=$!
trap 'kill $double 2>/dev/null || true' EXIT INT TERM
sleep 1

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  build-run/src/korvalent
else
  echo "No display found: running the client in a virtual X display (xvfb-run)."
  xvfb-run -a -s "-screen 0 1920x1080x24" build-run/src/korvalent
fi
