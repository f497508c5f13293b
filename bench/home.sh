#!/bin/sh
# Time from process start to the first frame of the home page (a signed-in user
# with 30 currencies, the lock screen unlocked by the benchmark) and peak resident
# memory, beside a bare Qt Quick window measured the same way in the same run;
# medians of RUNS runs each (default 7). Headless. The backend double runs once,
# in a process of its own, so that neither its data nor its start is counted.
# Usage: bench/home.sh [build-dir]
set -eu
BUILD=${1:-build}
RUNS=${RUNS:-7}
BIN="$BUILD/bench/bench_home"
[ -x "$BIN" ] || { echo "build first: $BIN not found" >&2; exit 1; }
tmp=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server"; rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_CONFIG_HOME="$tmp" XDG_DATA_HOME="$tmp" XDG_CACHE_HOME="$tmp/cache"
"$BIN" --serve "$tmp/backend" >/dev/null 2>&1 &
server=$!
i=0
while [ ! -s "$tmp/backend" ]; do
  kill -0 "$server" 2>/dev/null || { echo "the backend double did not start" >&2; exit 1; }
  [ $i -lt 600 ] || { echo "the backend double did not get ready" >&2; exit 1; }
  i=$((i + 1)); sleep 0.1
done
measure() { # label, extra arguments
  label=$1; shift
  i=0
  while [ $i -lt "$RUNS" ]; do
    rm -rf "$tmp/cache"
    start=$(date +%s%N)
    out=$("$BIN" "$@" 2>/dev/null)
    frame=$(echo "$out" | awk '/first_frame_realtime_ns/ {print $2}')
    rss=$(echo "$out" | awk '/peak_rss_kb/ {print $2}')
    echo "$label $(( (frame - start) / 1000000 )) $rss" >> "$tmp/results"
    i=$((i + 1))
  done
}
measure bare --bare
measure home --backend "$tmp/backend"
python3 - "$tmp/results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    label, ms, kb = line.split()
    rows.setdefault(label, []).append((int(ms), int(kb)))
print(f"runs: {len(rows['home'])} each")
print("| window | start to first frame (median) | peak resident memory (median) |")
print("|---|---|---|")
for label, title in (("bare", "bare Qt Quick window"), ("home", "home page, 30 currencies")):
    ms = [r[0] for r in rows[label]]; kb = [r[1] for r in rows[label]]
    print(f"| {title} | {statistics.median(ms):.0f} ms | {statistics.median(kb)/1024:.1f} MiB |")
home = statistics.median(r[1] for r in rows["home"]); bare = statistics.median(r[1] for r in rows["bare"])
print(f"memory ratio home / bare: {home / bare:.2f}")
PY
