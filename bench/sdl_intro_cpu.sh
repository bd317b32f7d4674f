#!/bin/sh
# CPU that the program costs in the window from its start through the intro and then
# waiting at the main menu, under a virtual X display (Xvfb): the process's user +
# system time from /proc/PID/stat (all its threads), sampled every quarter second.
#
#   bench/sdl_intro_cpu.sh [BUILD_DIR] [RUNS] [INTRO_SECONDS] [MENU_SECONDS]
#
# Each run prints the share of one core over the first second, over the intro (start to
# INTRO_SECONDS, 22 by default) and at the menu (INTRO_SECONDS + 3 on, for MENU_SECONDS),
# and the busiest second; then the medians over RUNS runs. The program is muted. Set
# NESTPLAN_PROGRAM to another build of the program to measure it on the same terms.
#
# With NESTPLAN_BEFORE=COMMIT, the program of that commit is built too (in
# BUILD_DIR/intro-before-COMMIT, kept for the next time) and the two alternate, run for
# run in an order that turns each round, so that both meet the same load; the last lines
# give each one's medians and the ratio of the current program's to the older one's.
set -eu
build=${1:-build}
runs=${2:-3}
intro=${3:-22}
menu=${4:-8}
program=${NESTPLAN_PROGRAM:-$build/nestplan}
before=
if [ -n "${NESTPLAN_BEFORE:-}" ]; then
    src=$(cd "$(dirname "$0")/.." && pwd)
    commit=$(git -C "$src" rev-parse --short "$NESTPLAN_BEFORE")
    old="$build/intro-before-$commit"
    if [ ! -x "$old/build/nestplan" ] || [ ! -f "$old/build/data/calvo.glb" ]; then
        rm -rf "$old"
        git clone -q "$src" "$old/src"
        git -C "$old/src" checkout -q "$commit"
        cmake -S "$old/src" -B "$old/build" -DNESTPLAN_TESTS=OFF -DNESTPLAN_BENCH=OFF >/dev/null
        cmake --build "$old/build" -j"$(nproc)" --target nestplan content >/dev/null
    fi
    before="$old/build/nestplan"
fi
for tool in Xvfb python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "sdl_intro_cpu: $tool is missing" >&2; exit 1; }
done
display=${NESTPLAN_XVFB_DISPLAY:-:99}
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
sleep 1
kill -0 $xvfb 2>/dev/null || { echo "sdl_intro_cpu: Xvfb did not start on $display" >&2; exit 1; }

DISPLAY=$display python3 - "$program" "$runs" "$intro" "$menu" "$before" <<'PY'
import os, signal, statistics, subprocess, sys, time
program, runs, intro, menu, before = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]), sys.argv[5]
programs = [("current", program)] + ([("before", before)] if before else [])
tick = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick   # utime, stime

rows = {label: [] for label, _ in programs}
for n in range(runs * len(programs)):
    run = n // len(programs)
    label, path = programs[(n + run) % len(programs)]
    data = os.path.join(os.path.dirname(path), "data")
    p = subprocess.Popen([path, "--host=sdl", "--mute", f"--data={data}"],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    samples = []   # (seconds since start, cpu seconds)
    end = intro + 3 + menu
    while True:
        t = time.monotonic() - start
        try:
            samples.append((t, cpu_seconds(p.pid)))
        except (FileNotFoundError, ProcessLookupError):
            break
        if t >= end or p.poll() is not None:
            break
        time.sleep(0.25)
    p.send_signal(signal.SIGTERM)
    p.wait()
    def share(a, b):   # CPU over [a, b] as a share of one core
        s = [x for x in samples if a <= x[0] <= b + 0.3]
        if len(s) < 2: return float("nan")
        return 100 * (s[-1][1] - s[0][1]) / (s[-1][0] - s[0][0])
    first = 100 * samples[min(4, len(samples) - 1)][1] / max(samples[min(4, len(samples) - 1)][0], 1e-9)
    busiest = max(share(a, a + 1) for a in range(int(intro)))
    row = (first, share(0, intro), share(intro + 3, end), busiest)
    rows[label].append(row)
    print(f"run {run + 1} ({label}): first second {row[0]:5.1f} %, intro {row[1]:5.1f} %, menu {row[2]:5.1f} %, "
          f"busiest second of the intro {row[3]:5.1f} %", flush=True)
med = {}
for label, _ in programs:
    m = med[label] = [statistics.median(r[i] for r in rows[label]) for i in range(4)]
    print(f"median of {runs} ({label}): first second {m[0]:5.1f} %, intro {m[1]:5.1f} %, menu {m[2]:5.1f} %, "
          f"busiest second {m[3]:5.1f} %  (share of one core, user + system)")
if before:
    c, b = med["current"], med["before"]
    ratio = lambda i: f"{c[i] / b[i]:.2f}" if b[i] > 0 else "-"
    print(f"current / before: first second {ratio(0)}, intro {ratio(1)}, menu {ratio(2)}, busiest second {ratio(3)}")
PY
