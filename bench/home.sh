#!/bin/sh
# Start to the first frame of the home page (a signed-in user with 30 currencies,
# the lock screen unlocked by the benchmark) beside a bare Qt Quick window started
# the same way from the same binary, in the same run, interleaved: one of each in
# turn, RUNS turns (default 7), medians. Headless. The backend double runs once, in
# a process of its own, so that neither its data nor its start is counted.
# Each start reports its wall time, its CPU time (user + system, every thread of
# the process, getrusage), its page faults (minor + major), the frames it drew and
# its resident memory at that frame; the client also reports the waits the screens
# ask for, apart: the splash animation, the PIN field's completion delay after the
# sixth digit and the requests in flight to the backend (the round trips), each
# with the CPU time used while it ran (the frames drawn meanwhile), so that the
# start with those waits taken out is a figure of its own.
# The home page starts twice in each turn: with the splash animation skipped
# (SPLASH_SPEED, default "skip"; a number plays it that many times as fast), the
# start compared with the bare window's, and with the animation played whole.
# HOME_PLATFORM=xcb runs it all in one virtual X display (xvfb-run), as for a user
# without a GPU: the client draws with the renderer it chooses there (Qt Quick's
# software renderer: Mesa's OpenGL is a software rasteriser), its probe counted;
# QSG_RHI_BACKEND=opengl draws through OpenGL. The bare window draws through OpenGL
# unless BARE_RENDERER=software.
# Usage: bench/home.sh [build-dir]
set -eu
PLATFORM=${HOME_PLATFORM:-offscreen}
if [ "$PLATFORM" = xcb ] && [ -z "${HOME_SH_IN_X:-}" ]; then
  HOME_SH_IN_X=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi
BUILD=${1:-build}
RUNS=${RUNS:-7}
BIN="$BUILD/bench/bench_home"
[ -x "$BIN" ] || { echo "build first: $BIN not found" >&2; exit 1; }
tmp=$(mktemp -d)
server=
trap '[ -z "$server" ] || kill "$server"; rm -rf "$tmp"' EXIT
export QT_QPA_PLATFORM="$PLATFORM" HOME="$tmp" XDG_CONFIG_HOME="$tmp" XDG_DATA_HOME="$tmp" XDG_CACHE_HOME="$tmp/cache"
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
  rm -rf "$tmp/cache"
  start=$(date +%s%N)
  out=$("$BIN" "$@" 2>/dev/null) || { echo "$label: the start failed" >&2; exit 1; }
  echo "$out" | awk -v l="$label" -v r="$turn" -v s="$start" '{print l, r, s, $0}' >> "$tmp/results"
}
"$BUILD/bench/bench_machine" > "$tmp/machine"
turn=0
while [ $turn -lt "$RUNS" ]; do
  measure bare --bare
  measure fast --backend "$tmp/backend" --splash-speed "${SPLASH_SPEED:-skip}"
  measure home --backend "$tmp/backend"
  turn=$((turn + 1))
done
python3 - "$tmp/results" <<'PY'
import collections, statistics, sys

runs = collections.defaultdict(dict)  # (label, turn) -> figures
for line in open(sys.argv[1]):
    label, turn, start, kind, *rest = line.split()
    run = runs[(label, turn)]
    start = int(start)
    if kind == "mark":
        name, ns, cpu, faults, frames = rest
        run.setdefault("marks", {})[name] = ((int(ns) - start) / 1e6, int(cpu) / 1e3, int(faults), int(frames))
    elif kind == "wait":
        what, t0, t1, c0, c1 = rest
        run.setdefault("waits", []).append((what, (int(t0) - start) / 1e6, (int(t1) - start) / 1e6,
                                            int(c0) / 1e3, int(c1) / 1e3))
    elif kind in ("peak_rss_kb", "rss_kb"):
        run[kind] = int(rest[0]) / 1024

def figures(run):
    ms, cpu, faults, frames = run["marks"]["home_frame"]
    f = {"wall": ms, "cpu": cpu, "faults": faults, "frames": frames,
         "peak": run["peak_rss_kb"], "rss": run["rss_kb"]}
    for kind in ("splash", "pin_delay", "round_trip"):
        f[kind] = f[kind + "_cpu"] = 0.0
    for what, t0, t1, c0, c1 in run.get("waits", []):
        if t0 < ms:  # a wait still running at the frame counts up to it
            f[what] += min(t1, ms) - t0
            f[what + "_cpu"] += c1 - c0
    f["waits"] = f["splash"] + f["pin_delay"] + f["round_trip"]
    f["waits_cpu"] = f["splash_cpu"] + f["pin_delay_cpu"] + f["round_trip_cpu"]
    f["wall_own"] = ms - f["waits"]
    f["cpu_own"] = cpu - f["waits_cpu"]
    return f

med = {}
for label in ("bare", "fast", "home"):
    rows = [figures(r) for (l, _), r in sorted(runs.items()) if l == label]
    med[label] = {k: statistics.median(r[k] for r in rows) for k in rows[0]}
n = len([1 for (l, _) in runs if l == "bare"])
b, f, h = med["bare"], med["fast"], med["home"]
ratio = lambda x, y: f"{x / y:.2f}" if y else "—"
print(f"runs: {n} turns, each a bare window, a start with the splash skipped and one with it whole (medians)")
print("| figure at the first frame | bare window | home, splash skipped | ratio to bare | home, splash whole |")
print("|---|---|---|---|---|")
rows = [
    ("wall time from start", "wall", "ms", True),
    ("  the waits in it: splash animation", "splash", "ms", False),
    ("  the waits in it: PIN completion delay", "pin_delay", "ms", False),
    ("  the waits in it: backend round trips", "round_trip", "ms", False),
    ("wall time, the waits taken out", "wall_own", "ms", True),
    ("CPU time (user + system)", "cpu", "ms", True),
    ("  CPU time used during the waits (their frames)", "waits_cpu", "ms", False),
    ("CPU time, the waits taken out", "cpu_own", "ms", True),
    ("page faults (minor + major)", "faults", "", True),
    ("frames drawn", "frames", "", True),
    ("peak resident memory", "peak", "MiB", True),
    ("resident memory", "rss", "MiB", True),
]
for title, key, unit, compared in rows:
    fmt = (lambda v: f"{v:.1f} {unit}") if unit == "MiB" else (lambda v: f"{v:.0f} {unit}".strip())
    bare = fmt(b[key]) if key in ("wall", "wall_own", "cpu", "cpu_own", "faults", "frames", "peak", "rss") else ""
    print(f"| {title} | {bare} | {fmt(f[key])} | {ratio(f[key], b[key]) if compared else ''} | {fmt(h[key])} |")
for label, title in (("fast", "splash skipped"), ("home", "splash whole")):
    marks = collections.defaultdict(list)
    for (l, _), r in runs.items():
        if l == label:
            for name, (ms, cpu, _, frames) in r["marks"].items():
                marks[name].append((ms, cpu, frames))
    order = sorted(marks, key=lambda m: statistics.median(v[0] for v in marks[m]))
    print(f"{title}: " + ", ".join(
        f"{m} {statistics.median(v[0] for v in marks[m]):.0f} ms (CPU {statistics.median(v[1] for v in marks[m]):.0f} ms, "
        f"{statistics.median(v[2] for v in marks[m]):.0f} frames)" for m in order))
PY
cat "$tmp/machine"
"$BUILD/bench/bench_machine" --after
