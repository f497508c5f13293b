#!/bin/sh
# CPU time and frames drawn while each screen idles for IDLE_SECONDS (default
# 10), as medians of RUNS runs (default 3): the front door's screens, then the
# dashboard's pages of a signed-in user with 50,000 transactions. Headless: the
# offscreen platform and Qt Quick's software renderer; IDLE_PLATFORM=xcb runs
# it in a virtual X display instead, drawn by the renderer the client chooses
# there (the software renderer, Mesa's OpenGL being a software rasteriser);
# QSG_RHI_BACKEND=opengl draws through OpenGL, every frame the whole window.
# Beside the medians: the worst run's CPU time, when the screen drew its last
# frame after it showed, and in how many runs it was at rest within 2 s of
# showing (no frame from then to the end of the idle time).
# ROUNDS=N visits the screens asked for N times over, in turn (rows "page#2"...):
# what a page uses at rest after more pages were visited.
# IDLE_AS_SHIPPED=1: the platform's connectivity watch and the window's
# preparation instead of the controlled ones. IDLE_CENSUS=1: what woke the UI
# thread on each screen (events by kind and receiver), on stderr.
# Usage: bench/idle.sh [build-dir] [screen ...]
#   e.g. RUNS=20 IDLE_PLATFORM=xcb bench/idle.sh build lock_screen
#        ROUNDS=3 bench/idle.sh build home history news settings market
set -eu
BUILD=${1:-build}
[ $# -gt 0 ] && shift
RUNS=${RUNS:-3}
ROUNDS=${ROUNDS:-1}
SECONDS_PER_SCREEN=${IDLE_SECONDS:-10}
BIN="$BUILD/bench/bench_idle"
[ -x "$BIN" ] || { echo "build first: $BIN not found" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
PLATFORM=${IDLE_PLATFORM:-offscreen}
export QT_QPA_PLATFORM="$PLATFORM" HOME="$tmp" XDG_CONFIG_HOME="$tmp" XDG_DATA_HOME="$tmp" XDG_CACHE_HOME="$tmp"
"$BUILD/bench/bench_machine" > "$tmp/machine"
i=0
while [ $i -lt "$RUNS" ]; do
  if [ "$PLATFORM" = xcb ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" "$BIN" --rounds "$ROUNDS" "$SECONDS_PER_SCREEN" "$@" 2>/dev/null | tail -n +2 >> "$tmp/results"
  else
    "$BIN" --rounds "$ROUNDS" "$SECONDS_PER_SCREEN" "$@" 2>/dev/null | tail -n +2 >> "$tmp/results"
  fi
  i=$((i + 1))
done
python3 - "$tmp/results" "$SECONDS_PER_SCREEN" <<'PY'
import collections, statistics, sys
rows = collections.OrderedDict()
for line in open(sys.argv[1]):
    parts = line.split()
    if len(parts) == 5:
        rows.setdefault(parts[0], []).append((float(parts[1]), int(parts[2]), int(parts[4])))
seconds = int(sys.argv[2])
print(f"| screen | CPU seconds in {seconds} s idle (median) | CPU % | frames drawn (median) | CPU s, worst run "
      "| last frame after showing, s (median, latest) | runs at rest within 2 s |")
print("|---|---|---|---|---|---|---|")
for name, runs in rows.items():
    cpu = statistics.median(r[0] for r in runs)
    frames = statistics.median(r[1] for r in runs)
    last = [r[2] / 1000 for r in runs]
    rested = sum(1 for r in runs if r[1] == 0 and r[2] <= 2000)
    print(f"| {name} | {cpu:.3f} | {100 * cpu / seconds:.1f} | {frames:.0f} | {max(r[0] for r in runs):.3f} "
          f"| {statistics.median(last):.1f}, {max(last):.1f} | {rested} of {len(runs)} |")
print(f"\nruns: {min(len(r) for r in rows.values()) if rows else 0}")
PY
cat "$tmp/machine"
"$BUILD/bench/bench_machine" --after
