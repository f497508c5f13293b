#!/bin/sh
# Configures and builds into BUILD_DIR (default: build). Extra arguments go to cmake's configure step.
# BUILD_TARGETS limits the build to those targets; BUILD_JOBS sets the parallel jobs,
# by default one a core and at most one a GB of free memory: the heaviest translation
# unit (a test of the backend client) peaks at 0.85 GB, a link at 0.15 GB, and the
# machines have no swap.
# BUILD_TYPE defaults to Release: with debug information every test executable,
# which links the whole client statically, weighs some 110 MB instead of 6 MB,
# and the suite's build needs 8 GB of disk instead of about 1. Pass
# BUILD_TYPE=RelWithDebInfo (in its own BUILD_DIR) to debug.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-Release} "$@" >/dev/null
. ./scripts/machine_jobs.sh
set -- -j "${BUILD_JOBS:-$(machine_jobs)}"
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  set -- "$@" --target $BUILD_TARGETS
fi
cmake --build "$BUILD_DIR" "$@"
