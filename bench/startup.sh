#!/bin/sh
# Start to the first rendered frame of the splash beside a bare Qt Quick window of
# the same size started from the same binary, in the same run, one of each in turn,
# RUNS turns (default 9), medians: wall time, CPU time (user + system, every thread
# of the process, getrusage), page faults (minor + major) and peak resident memory
# at that frame. Headless (offscreen).
# Usage: bench/startup.sh [build-dir]
set -eu
BUILD=${1:-build}
RUNS=${RUNS:-9}
BIN="$BUILD/bench/bench_startup"
[ -x "$BIN" ] || { echo "build first: $BIN not found" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$tmp" XDG_CONFIG_HOME="$tmp" XDG_DATA_HOME="$tmp"
measure() { # label, extra arguments
  label=$1; shift
  start=$(date +%s%N)
  out=$("$BIN" "$@" 2>/dev/null) || { echo "$label: the start failed" >&2; exit 1; }
  echo "$out" | awk -v l="$label" -v s="$start" '
    /first_frame_realtime_ns/ {ms = ($2 - s) / 1000000} /cpu_us/ {cpu = $2 / 1000}
    /faults/ {f = $2} /peak_rss_kb/ {kb = $2}
    END {print l, ms, cpu, f, kb}' >> "$tmp/results"
}
"$BUILD/bench/bench_machine" > "$tmp/machine"
i=0
while [ $i -lt "$RUNS" ]; do
  measure bare --bare
  measure splash
  i=$((i + 1))
done
python3 - "$tmp/results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    label, *values = line.split()
    rows.setdefault(label, []).append(tuple(map(float, values)))
med = {l: [statistics.median(r[i] for r in v) for i in range(4)] for l, v in rows.items()}
b, s = med["bare"], med["splash"]
print(f"runs: {len(rows['splash'])} turns, each a bare window and the client (medians)")
print("| figure at the first frame | bare window | splash | ratio to bare |")
print("|---|---|---|---|")
for title, i, fmt in (("wall time from start", 0, "{:.0f} ms"), ("CPU time (user + system)", 1, "{:.0f} ms"),
                      ("page faults (minor + major)", 2, "{:.0f}"), ("peak resident memory", 3, None)):
    show = (lambda v: f"{v / 1024:.1f} MiB") if fmt is None else (lambda v: fmt.format(v))
    print(f"| {title} | {show(b[i])} | {show(s[i])} | {s[i] / b[i]:.2f} |")
PY
cat "$tmp/machine"
"$BUILD/bench/bench_machine" --after
