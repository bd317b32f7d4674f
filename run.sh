#!/usr/bin/env bash
# Builds the program alone (no tests, no benchmarks) in build-run/ and starts it.
# Arguments go to the program: host options (--xxx) and the DOS command line. Drive C:
# is the directory you run this from. JOBS=N sets the number of parallel compiles
# (default: one per processor).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/.ci/packages.sh"
# The program needs no test framework.
nestplan_packages=("${nestplan_program_packages[@]}")
nestplan_ensure_packages

jobs=${JOBS:-$(nproc)}
if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "run.sh: JOBS must be a number of parallel compiles, such as JOBS=2 (not '$jobs')" >&2
    exit 2
fi

tree=$here/build-run
mkdir -p "$tree"

# The build speaks in one line that it rewrites on a terminal (a line at the start and
# one at the end otherwise); when it fails, everything CMake or the compiler said is
# shown, without the progress lines.
show_failure() {
    echo >&2
    echo "run.sh: the build failed; what it said (all of it is in $1):" >&2
    grep -v -E '^\[ *[0-9]+%\] |^(Consolidate|Scanning dependencies|Built target)' "$1" >&2 || true
    exit 1
}
progress() {
    if [ -t 2 ]; then
        printf '\r\033[KBuilding nestplan in build-run/ (%s jobs): %s' "$jobs" "$1" >&2
    fi
}
start=$SECONDS
if [ -t 2 ]; then progress "configuring"; else echo "Building nestplan in build-run/ ($jobs jobs) ..." >&2; fi
cmake -S "$here" -B "$tree" -DNESTPLAN_TESTS=OFF -DNESTPLAN_BENCH=OFF >"$tree/configure.log" 2>&1 ||
    show_failure "$tree/configure.log"
set +e
cmake --build "$tree" --target nestplan -j"$jobs" 2>&1 | tee "$tree/build.log" | {
    while IFS= read -r line; do
        if [[ $line =~ ^\[\ *([0-9]+)%\]\ (Building|Linking) ]]; then progress "${BASH_REMATCH[1]}%"; fi
    done
}
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || show_failure "$tree/build.log"
if [ -t 2 ]; then
    printf '\r\033[K' >&2
else
    echo "Built in $((SECONDS - start)) s." >&2
fi
exec "$tree/nestplan" "$@"
