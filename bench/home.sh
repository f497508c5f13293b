#!/bin/sh
# Time from process start to the first frame of the home page (a signed-in user
# with 30 currencies, the lock screen unlocked by the benchmark) and peak resident
# memory, beside a bare Qt Quick window measured the same way in the same run;
# medians of RUNS runs each (default 7). Headless. The backend double runs once,
# in a process of its own, so that neither its data nor its start is counted.
# The home page is measured twice: as a user starts it, with the splash animation
# played whole, and with the animation skipped (SPLASH_SPEED, default "skip"; a
# number plays it that many times as fast), the start that the bare window's is
# compared with. A breakdown gives when the splash's first frame, the lock screen
# and the dashboard came.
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
    phases=$(echo "$out" | awk -v s="$start" '/phase_realtime_ns/ {printf " %s=%d", $2, ($3 - s) / 1000000}')
    echo "$label $(( (frame - start) / 1000000 )) $rss$phases" >> "$tmp/results"
    i=$((i + 1))
  done
}
measure bare --bare
measure home --backend "$tmp/backend"
measure fast --backend "$tmp/backend" --splash-speed "${SPLASH_SPEED:-skip}"
python3 - "$tmp/results" <<'PY'
import statistics, sys
rows, phases = {}, {}
for line in open(sys.argv[1]):
    label, ms, kb, *steps = line.split()
    rows.setdefault(label, []).append((int(ms), int(kb)))
    for step in steps:
        name, at = step.split("=")
        phases.setdefault(label, {}).setdefault(name, []).append(int(at))
med = lambda label, i: statistics.median(r[i] for r in rows[label])
print(f"runs: {len(rows['home'])} each")
print("| window | start to first frame (median) | ratio to bare | peak resident memory (median) | ratio to bare |")
print("|---|---|---|---|---|")
for label, title in (("bare", "bare Qt Quick window"), ("home", "home page, 30 currencies, splash animation whole"),
                     ("fast", "home page, 30 currencies, splash animation skipped")):
    print(f"| {title} | {med(label, 0):.0f} ms | {med(label, 0) / med('bare', 0):.1f} | "
          f"{med(label, 1) / 1024:.1f} MiB | {med(label, 1) / med('bare', 1):.2f} |")
for label in ("home", "fast"):
    steps = ", ".join(f"{name} {statistics.median(v):.0f} ms" for name, v in phases.get(label, {}).items())
    print(f"{label}: {steps}, home frame {med(label, 0):.0f} ms")
PY
