#!/bin/sh
# Qt Quick's two renderers where OpenGL is only Mesa's software rasteriser (Xvfb:
# llvmpipe), side by side, in one virtual X display each bench, the renderers in turn:
#   opengl    QSG_RHI_BACKEND=opengl: the OpenGL path, no probe (the client before
#             it chose its renderer)
#   software  nothing set: the client probes as main() does, finds llvmpipe and takes
#             Qt Quick's software renderer (the probe's cost counted in its start)
# For each: the start to home (bench/home.sh, the splash skipped: CPU with the screens'
# own waits taken out, and resident memory at home's first frame, each beside the bare
# Qt Quick window of the same run, drawn by the same renderer without a probe, and as
# a ratio to it), the home and history pages at
# rest (bench/idle.sh: CPU seconds and frames in 10 s), and the 50,000-row history's
# wheel-like scrolling and scroll-bar thumb drag (bench_history_page, pointer move to
# swap). Medians of RUNS runs (default 5) for every figure; the machine's load and
# fresh-page cost before and after each renderer's runs.
# Usage: bench/renderer.sh [build-dir]
set -eu
BUILD=${1:-build}
RUNS=${RUNS:-5}
HERE=$(dirname "$0")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for renderer in opengl software; do
  (
    if [ "$renderer" = opengl ]; then
      export QSG_RHI_BACKEND=opengl
    else
      unset QSG_RHI_BACKEND QT_QUICK_BACKEND
      export BARE_RENDERER=software
    fi
    "$BUILD/bench/bench_machine" > "$tmp/machine_before_$renderer"
    HOME_PLATFORM=xcb RUNS=$RUNS SPLASH_SPEED=skip "$HERE/home.sh" "$BUILD" > "$tmp/home_$renderer" 2>/dev/null
    IDLE_PLATFORM=xcb RUNS=$RUNS "$HERE/idle.sh" "$BUILD" home history > "$tmp/idle_$renderer" 2>/dev/null
    i=0
    while [ $i -lt "$RUNS" ]; do
      HOME="$tmp" XDG_RUNTIME_DIR="$tmp" HISTORY_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
        "$BUILD/bench/bench_history_page" >> "$tmp/history_$renderer" 2>/dev/null
      i=$((i + 1))
    done
    "$BUILD/bench/bench_machine" --after > "$tmp/machine_after_$renderer"
  )
done
python3 - "$tmp" <<'PY'
import os, re, statistics, sys
tmp = sys.argv[1]
def read(name):
    return open(os.path.join(tmp, name)).read()
def cells(text, title):
    for line in text.splitlines():
        parts = [p.strip() for p in line.strip().strip("|").split("|")]
        if parts and parts[0] == title:
            return parts
    return None
def number(cell):
    m = re.search(r"-?[\d.]+", cell.replace(",", ""))
    return float(m.group()) if m else float("nan")
fig = {}
for r in ("opengl", "software"):
    home = read(f"home_{r}")
    f = fig[r] = {}
    cpu = cells(home, "CPU time, the waits taken out")
    rss = cells(home, "resident memory")
    peak = cells(home, "peak resident memory")
    f["cpu"], f["cpu_bare"] = number(cpu[2]), number(cpu[1])
    f["rss"], f["rss_bare"] = number(rss[2]), number(rss[1])
    f["peak"], f["peak_bare"] = number(peak[2]), number(peak[1])
    idle = read(f"idle_{r}")
    for page in ("home", "history"):
        row = cells(idle, page)
        f[f"idle_{page}"] = (number(row[1]), number(row[3]), row[6]) if row else (float("nan"), float("nan"), "")
    hist = read(f"history_{r}")
    wheel = [tuple(map(float, m)) for m in re.findall(r"^scrolling, \d+ whole frames.*?median ([\d.]+) ms, worst ([\d.]+) ms", hist, re.M)]
    drag = [tuple(map(float, m)) for m in re.findall(r"^thumb drag under X.*?median ([\d.]+) ms, p90 ([\d.]+) ms, worst ([\d.]+) ms", hist, re.M)]
    f["wheel"] = tuple(statistics.median(v[i] for v in wheel) for i in range(2)) if wheel else (float("nan"),) * 2
    f["drag"] = tuple(statistics.median(v[i] for v in drag) for i in range(3)) if drag else (float("nan"),) * 3
    f["history_runs"] = (len(wheel), len(drag))
    f["chosen"] = "software renderer" if re.search(r"^history page.*software renderer", hist, re.M) else "OpenGL"
    f["machine"] = read(f"machine_before_{r}").strip() + " / " + read(f"machine_after_{r}").strip()
o, s = fig["opengl"], fig["software"]
print("| figure (medians) | OpenGL (llvmpipe) | ratio to bare | software renderer (client's choice, probe included) | ratio to bare |")
print("|---|---|---|---|---|")
print(f"| start to home, CPU with the waits taken out (bare window: {o['cpu_bare']:.0f} / {s['cpu_bare']:.0f} ms) "
      f"| {o['cpu']:.0f} ms | {o['cpu'] / o['cpu_bare']:.2f} | {s['cpu']:.0f} ms | {s['cpu'] / s['cpu_bare']:.2f} |")
print(f"| resident memory at home (bare: {o['rss_bare']:.1f} / {s['rss_bare']:.1f} MiB) "
      f"| {o['rss']:.1f} MiB | {o['rss'] / o['rss_bare']:.2f} | {s['rss']:.1f} MiB | {s['rss'] / s['rss_bare']:.2f} |")
print(f"| peak resident memory (bare: {o['peak_bare']:.1f} / {s['peak_bare']:.1f} MiB) "
      f"| {o['peak']:.1f} MiB | {o['peak'] / o['peak_bare']:.2f} | {s['peak']:.1f} MiB | {s['peak'] / s['peak_bare']:.2f} |")
for page in ("home", "history"):
    a, b = o[f"idle_{page}"], s[f"idle_{page}"]
    print(f"| {page} at rest: CPU s in 10 s, frames, runs at rest | {a[0]:.3f}, {a[1]:.0f}, {a[2]} | "
          f"| {b[0]:.3f}, {b[1]:.0f}, {b[2]} | |")
print(f"| history, wheel-like scrolling: median / worst frame | {o['wheel'][0]:.1f} / {o['wheel'][1]:.1f} ms | "
      f"| {s['wheel'][0]:.1f} / {s['wheel'][1]:.1f} ms | |")
print(f"| history, thumb drag: median / p90 / worst frame | {o['drag'][0]:.1f} / {o['drag'][1]:.1f} / {o['drag'][2]:.1f} ms | "
      f"| {s['drag'][0]:.1f} / {s['drag'][1]:.1f} / {s['drag'][2]:.1f} ms | |")
print()
for r in ("opengl", "software"):
    f = fig[r]
    print(f"{r}: history runs {f['history_runs'][0]} wheel, {f['history_runs'][1]} drag; drawn by {f['chosen']}; {f['machine']}")
PY
