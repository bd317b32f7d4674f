#!/bin/sh
# lzw_decode against gzip -dc and compress -dc (ncompress), whole process against whole
# process on the same .Z files, then the in-process figures of the codings.
#
#   bench/lzw_compare.sh [BUILD_DIR] [ROUNDS]
#
# Makes its streams in a temporary folder (all compress -b12): 50 MiB of executables and
# libraries (/usr/bin, /usr/lib), 50 MiB of real text (the system's licences, C headers
# and Perl modules), 50 MiB of zeros, a 60 KB block of text, runs and noise repeated to
# 50 MiB, and a whole-screen picture of the program (02.scp's rows, drawn by scpc). Each
# round runs every decoder once on a stream, in an order that turns every round; the
# tables give the median wall time and the median CPU time (user + system, of the
# pipeline's processes) of each over ROUNDS rounds, and the ratios of ours to each peer's
# (below 1: ours is faster). Ours runs twice: as lzw_cat is (it asks for huge pages for its
# output buffer) and with --ordinary-pages, as the peers allocate. The first table writes
# the output to /dev/null, which a decoder may notice; the second sends it through a pipe
# (| cat >/dev/null), as a real use would. Every decoder's output is checked against the
# original first. NESTPLAN_BENCH_STREAMS=DIR makes the streams there and keeps them (an
# existing one is used as it is).
set -eu
build=${1:-build}
rounds=${2:-11}
for tool in compress gzip python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "lzw_compare: $tool is missing" >&2; exit 1; }
done
src=$(cd "$(dirname "$0")/.." && pwd)
mib50=52428800
if [ -n "${NESTPLAN_BENCH_STREAMS:-}" ]; then
    tmp=$NESTPLAN_BENCH_STREAMS
    mkdir -p "$tmp"
else
    tmp=$(mktemp -d /tmp/np-lzw-XXXXXX)
    trap 'rm -rf "$tmp"' EXIT
fi
if [ ! -s "$tmp/executables.Z" ]; then

find /usr/bin /usr/lib -type f -size -4M 2>/dev/null | LC_ALL=C sort |
    xargs cat 2>/dev/null | head -c $mib50 >"$tmp/executables" || true
find /usr/share/common-licenses /usr/include /usr/share/perl /usr/lib/x86_64-linux-gnu/perl-base \
     /usr/share/perl5 -type f \( -name '*.h' -o -name '*.pm' -o -path '*common-licenses*' \) \
     2>/dev/null | LC_ALL=C sort | xargs cat 2>/dev/null | head -c $mib50 >"$tmp/text" || true
python3 - "$tmp" $mib50 <<'PY'
import random, sys
tmp, size = sys.argv[1], int(sys.argv[2])
def repeat(block):
    return (block * (size // len(block) + 1))[:size]
open(tmp + "/zeros", "wb").write(bytes(size))
# Text, picture-like runs and patterns, and some noise: 60,000 bytes (as codings_bench).
r = random.Random(42)
words = [b"capital ", b"needed ", b"at ", b"retirement ", b"inflation ", b"savings ",
         b"periodic ", b"withdrawal ", b"tax-deferred ", b"fund ", b"return\r\n"]
b = bytearray()
while len(b) < 30000: b += r.choice(words)
while len(b) < 51000:
    b += bytes([r.randrange(4) * 0x55]) * r.randint(1, 60)
    b += bytes(0x33 if n % 2 else 0xCC for n in range(r.randrange(20), 0, -1))
while len(b) < 60000: b.append(r.getrandbits(8))
open(tmp + "/block-60k", "wb").write(repeat(bytes(b[:60000])))
PY
"$build/tools/scpc" --fonts="$build/data" --kind=A -o "$tmp/02.scp" "$src/content/pictures/02.scp.txt"
tail -c 16000 "$tmp/02.scp" >"$tmp/picture"
for f in executables text zeros block-60k picture; do compress -b12 -c <"$tmp/$f" >"$tmp/$f.Z"; done
fi

python3 - "$build/bench/lzw_cat" "$tmp" "$rounds" <<'PY'
import os, resource, statistics, subprocess, sys, time
ours, tmp, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
decoders = [("ours", [ours]), ("ours, ordinary pages", [ours, "--ordinary-pages"]),
            ("gzip", ["gzip", "-dc"]), ("compress", ["compress", "-dc"])]
streams = ["executables", "text", "zeros", "block-60k", "picture"]

def run(cmd, path, pipe):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t = time.perf_counter()
    if pipe:
        p = subprocess.Popen(cmd + [path], stdout=subprocess.PIPE)
        c = subprocess.Popen(["cat"], stdin=p.stdout, stdout=subprocess.DEVNULL)
        p.stdout.close()
        if p.wait() != 0 or c.wait() != 0: sys.exit(f"lzw_compare: {cmd} failed")
    else:
        subprocess.run(cmd + [path], stdout=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - t
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)

for s in streams:
    original = open(f"{tmp}/{s}", "rb").read()
    for name, cmd in decoders:
        got = subprocess.run(cmd + [f"{tmp}/{s}.Z"], stdout=subprocess.PIPE, check=True).stdout
        if got != original: sys.exit(f"lzw_compare: {name} decodes {s} wrongly")

for pipe in (False, True):
    where = "through a pipe (| cat >/dev/null)" if pipe else "to /dev/null"
    print(f"whole processes, output {where}, {rounds} rounds each, medians (wall ms / CPU ms); ratio = ours / peer")
    print("| stream | size -> .Z (ratio) | " + " | ".join(n for n, _ in decoders) +
          " | ours/gzip wall (CPU) | ours/compress wall (CPU) | ordinary pages: ours/gzip | ours/compress |")
    print("|---|---|" + "---|" * (len(decoders) + 4))
    for s in streams:
        path = f"{tmp}/{s}.Z"
        size = os.path.getsize(f"{tmp}/{s}")
        times = {name: ([], []) for name, _ in decoders}
        for r in range(rounds):
            for i in range(len(decoders)):
                name, cmd = decoders[(r + i) % len(decoders)]
                wall, cpu = run(cmd, path, pipe)
                times[name][0].append(wall * 1e3)
                times[name][1].append(cpu * 1e3)
        med = {n: (statistics.median(w), statistics.median(c)) for n, (w, c) in times.items()}
        z = os.path.getsize(path)
        cells = [f"{med[n][0]:.1f} / {med[n][1]:.0f}" for n, _ in decoders]
        def ratio(mine, peer):
            w = med[mine][0] / med[peer][0]
            c = med[mine][1] / med[peer][1] if med[peer][1] > 0 else float("nan")
            return f"{w:.2f} ({c:.2f})"
        print(f"| {s} | {size} -> {z} ({size / z:.2f}:1) | " + " | ".join(cells) +
              f" | {ratio('ours', 'gzip')} | {ratio('ours', 'compress')}"
              f" | {ratio('ours, ordinary pages', 'gzip')} | {ratio('ours, ordinary pages', 'compress')} |")
    print()
PY

if [ -x "$build/bench/codings_bench" ]; then
    echo
    echo "in process (codings_bench, the same streams, a warm destination buffer):"
    NESTPLAN_BENCH_STREAMS="$tmp" "$build/bench/codings_bench" --benchmark_min_time=0.5 \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|^-|^Bench'
fi
