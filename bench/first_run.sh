#!/usr/bin/env bash
# The time a newcomer waits for the first run: a fresh clone's `./run.sh -V`, built
# from nothing (no ccache, no build tree) on the processors CPUS (default 0,1: two
# cores), for each commit REF, rounds alternating between the REFs; then the median of
# each. The figure is wall-clock seconds from the start of run.sh to the end of its
# output: configuring, building what run.sh builds, and the version lines.
#   bench/first_run.sh [ROUNDS] [REF...]      (default: 1 round of HEAD)
# The machine's other load counts in the figure: say how loaded it was beside it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
rounds=${1:-1}
shift || true
refs=("$@")
[ ${#refs[@]} -gt 0 ] || refs=(HEAD)
cpus=${CPUS:-0,1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A times
for ((round = 1; round <= rounds; round++)); do
    for ref in "${refs[@]}"; do
        clone="$work/clone"
        rm -rf "$clone"
        git clone -q "$here" "$clone"
        git -C "$clone" checkout -q "$ref"
        start=$(date +%s.%N)
        if ! (cd "$clone" && env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER -u DISPLAY -u WAYLAND_DISPLAY \
                 CCACHE_DISABLE=1 taskset -c "$cpus" ./run.sh -V >"$work/out.txt" 2>&1); then
            echo "$ref: ./run.sh -V failed:" >&2
            cat "$work/out.txt" >&2
            exit 1
        fi
        seconds=$(echo "$(date +%s.%N) - $start" | bc)
        times[$ref]="${times[$ref]:-} $seconds"
        printf 'round %d  %-12s %7.1f s   (load average %s)\n' "$round" "$ref" "$seconds" "$(cut -d' ' -f1-3 /proc/loadavg)"
    done
done
for ref in "${refs[@]}"; do
    # shellcheck disable=SC2086  # one word per time
    median=$(printf '%s\n' ${times[$ref]} | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }')
    printf 'median %-12s %7.1f s   on CPUs %s\n' "$ref" "$median" "$cpus"
done
