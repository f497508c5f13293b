#!/bin/sh
# Installs what is missing, builds, and runs every test headless.
# The secret-store tests need a Secret Service: the suite runs inside its own
# session bus with an unlocked keyring, and with HOME and the XDG folders in a
# temporary folder so that nothing of the user's own is touched.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# SKIP_BUILD=1 runs what is already built (after a build of a few targets).
if [ -z "${SKIP_BUILD:-}" ]; then
  ./scripts/build.sh
fi
tmp=$(mktemp -d /tmp/korvalent-test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/data" "$tmp/config" "$tmp/cache" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
       XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/runtime"
export CTEST_ARGS="${CTEST_ARGS:-}"
# Three at a time: the screen flows spend most of their time waiting on timers and
# answers (under half a core each), and they are written to pass on a loaded machine.
dbus-run-session -- sh -c '
  echo -n korvalent-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  # CTEST_ARGS is split as a command line is, so a quoted -R pattern with a bar stays one pattern.
  eval "set -- $CTEST_ARGS"
  exec xvfb-run -a -s "-screen 0 1920x1200x24" ctest --test-dir build --output-on-failure -j3 "$@"
'
