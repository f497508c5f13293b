#!/bin/sh
# Time from process start to the first rendered frame of the splash, and peak
# resident memory, as medians of RUNS runs (default 9). Headless (offscreen).
# Usage: bench/startup.sh [build-dir]
set -eu
BUILD=${1:-build}
RUNS=${RUNS:-9}
BIN="$BUILD/bench/bench_startup"
[ -x "$BIN" ] || { echo "build first: $BIN not found" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_CONFIG_HOME="$tmp" XDG_DATA_HOME="$tmp"
i=0
while [ $i -lt "$RUNS" ]; do
  start=$(date +%s%N)
  out=$("$BIN" 2>/dev/null)
  frame=$(echo "$out" | awk '/first_frame_realtime_ns/ {print $2}')
  rss=$(echo "$out" | awk '/peak_rss_kb/ {print $2}')
  echo "$(( (frame - start) / 1000000 )) $rss" >> "$tmp/results"
  i=$((i + 1))
done
python3 - "$tmp/results" <<'PY'
import statistics, sys
rows = [tuple(map(int, l.split())) for l in open(sys.argv[1]) if l.strip()]
ms = [r[0] for r in rows]; kb = [r[1] for r in rows]
print(f"runs: {len(rows)}")
print(f"start to first frame: median {statistics.median(ms):.0f} ms (min {min(ms)}, max {max(ms)})")
print(f"peak resident memory: median {statistics.median(kb)/1024:.1f} MiB (min {min(kb)/1024:.1f}, max {max(kb)/1024:.1f})")
PY
