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
# TEST_JOBS tests at a time; by default one a core, as many as the memory holds at
# 1 GB a test (the heaviest peak near half that). A screen flow keeps about half a
# core busy and waits on answers and timers the rest of its time; each is written
# to pass on a loaded machine. CTest starts the longest first (tests/CMakeLists.txt).
. ./scripts/machine_jobs.sh
TEST_JOBS=${TEST_JOBS:-$(machine_jobs)}
export TEST_JOBS
dbus-run-session -- sh -c '
  echo -n korvalent-test | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  # CTEST_ARGS is split as a command line is, so a quoted -R pattern with a bar stays one pattern.
  eval "set -- $CTEST_ARGS"
  exec xvfb-run -a -s "-screen 0 1920x1200x24" ctest --test-dir build --output-on-failure -j "$TEST_JOBS" "$@"
'
