#!/bin/sh
# Configures and builds into BUILD_DIR (default: build). Extra arguments go to cmake's configure step.
# BUILD_TARGETS limits the build to those targets; BUILD_JOBS caps the parallel jobs.
set -eu
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
set --
if [ -n "${BUILD_JOBS:-}" ]; then
  set -- "$@" -j "$BUILD_JOBS"
fi
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  set -- "$@" --target $BUILD_TARGETS
fi
cmake --build "$BUILD_DIR" "$@"
