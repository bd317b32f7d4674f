#!/usr/bin/env bash
# Runs every libFuzzer target for SECONDS each (default 60), seeded from the data set, and
# reports executions and findings per target. Builds build-fuzz/ with clang first.
# Seeds come from build/data when the normal build has made it: small ones (a small
# archive, resource texts of a few nodes), and each target has its longest input
# (max_len below), so that an input costs what its reader does.
#   bench/fuzz.sh [SECONDS] [TARGET...]
# A finding leaves its input in build-fuzz/fuzz/findings/TARGET/ and makes the exit status 1.
# With FUZZ_CPUS set to a list of processors ("6 7 8"), the targets run side by side, each
# on one processor of the list (one target per processor, in turn).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
build="$here/build-fuzz"
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DNESTPLAN_FUZZ=ON -DNESTPLAN_TESTS=OFF -DNESTPLAN_BENCH=OFF >/dev/null
# The seeds come from the data set: the normal build's (build/) when it has made one, or
# else this tree's own, made with its tools.
data="$here/build/data"
extra=()
if [ ! -f "$data/calvo.glb" ]; then
    data="$build/data"
    extra=(content)
fi
glibtool="$(dirname "$data")/tools/glibtool"   # the archive tool of the tree that made the data
cmake --build "$build" -j"$jobs" --target fuzz_all "${extra[@]}" >/dev/null

work="$build/fuzz"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(archive resource rle lzw screen_picture cell_picture font workbook dot_commands)
fi

# Seeds: the data set's own files (pictures and texts get the effect or mode byte in front).
seed() {
    local name=$1 dir="$work/seeds/$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    case $name in
    archive)
        # A small archive of the members the target asks for (a few nodes of the resource
        # text, a font, a picture), made with the project's own archive tool; the data set's
        # whole archive (151 KB) would make every input cost its size.
        local parts="$work/seeds/archive-parts"
        rm -rf "$parts"
        mkdir -p "$parts"
        awk '/^\*/ { if (++n > 4) exit } { print }' "$data/calvo.res" > "$parts/calvo.res"
        "$glibtool" create "$dir/small.glb" --stub calvo.res="$parts/calvo.res" \
            BIG16.SET="$data/big16.set" 02.scp="$data/02.scp" >/dev/null ;;
    resource)
        # The resource files cut into texts of four nodes each, and an index past its
        # 500-node limit.
        for f in "$data"/*.res; do
            awk -v out="$dir/$(basename "$f" .res)" \
                '/^\*/ { if (n++ % 4 == 0) part++ } { print > (out "-" part ".res") }' "$f"
        done
        for i in $(seq 1 501); do printf '*n%d\r\n' "$i"; done > "$dir/index-limit.res" ;;
    rle|lzw) for f in "$data"/*.scp "$data"/*.scl "$here"/tests/data/fixtures/*.Z; do
                 if [ -f "$f" ]; then cp "$f" "$dir/"; fi; done ;;
    screen_picture) for f in "$data"/*.scp "$data"/*.scl; do
                        if [ -f "$f" ]; then { printf '\001'; cat "$f"; } > "$dir/$(basename "$f")"; fi; done ;;
    cell_picture) for f in "$data"/*.tcp "$data"/*.tcl "$data"/*.TCP "$data"/*.TCL; do
                      if [ -f "$f" ]; then { printf '\001'; cat "$f"; } > "$dir/$(basename "$f")"; fi; done ;;
    font) cp "$data"/*.set "$dir/" ;;
    workbook) { printf 'CBOOK3'; head -c 665 /dev/zero; } > "$dir/zero.clv" ;;
    dot_commands) for f in "$here"/content/res/*/*.txt; do
                      { printf '\001'; cat "$f"; } > "$dir/$(basename "$(dirname "$f")")-$(basename "$f")"; done ;;
    esac
}

# The longest input each target is given: room for every limit its reader has while
# inputs stay cheap. An archive of several members and its directory; the resource
# index's 500 nodes (about 3 KB of short node lines); a raw full screen (16,000 bytes)
# and the largest LZW fixture (20 KB); cell pictures past the two screens the effects
# are shown for; a font of 256 glyphs; the workbook record (671 bytes); the longest text
# of the data set (8.7 KB).
max_len() {
    case $1 in
    archive) echo 16384 ;;
    resource) echo 8192 ;;
    rle|lzw|screen_picture) echo 32768 ;;
    cell_picture) echo 16384 ;;
    font) echo 8192 ;;
    workbook) echo 2048 ;;
    dot_commands) echo 9216 ;;
    esac
}

# Runs one target; its line of the table goes to $work/$t.result.
run_target() {
    local t=$1 corpus="$work/corpus/$1" findings="$work/findings/$1" log="$work/$1.log" rc runs speed found
    mkdir -p "$corpus" "$findings"
    set +e
    $2 "$work/fuzz_$t" -max_total_time="$seconds" -max_len="$(max_len "$t")" -rss_limit_mb=2048 -timeout=60 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$work/seeds/$t" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    found=$(find "$findings" -type f | wc -l)
    printf '%-16s %12s %10s %s\n' "$t" "$runs" "$speed" "$found" > "$work/$t.result"
    echo "$rc" >> "$work/$t.result"
}

for t in "${targets[@]}"; do seed "$t"; done
if [ -n "${FUZZ_CPUS:-}" ]; then
    read -r -a cpus <<< "$FUZZ_CPUS"
    i=0
    for t in "${targets[@]}"; do
        run_target "$t" "taskset -c ${cpus[$((i % ${#cpus[@]}))]}" &
        i=$((i + 1))
    done
    wait
else
    for t in "${targets[@]}"; do run_target "$t" ""; done
fi

status=0
printf '%-16s %12s %10s %s\n' target executions exec/s findings
for t in "${targets[@]}"; do
    head -1 "$work/$t.result"
    rc=$(tail -1 "$work/$t.result")
    found=$(find "$work/findings/$t" -type f | wc -l)
    if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
        status=1
        echo "  see $work/$t.log:" >&2
        tail -40 "$work/$t.log" >&2
    fi
done
exit $status
