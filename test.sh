#!/usr/bin/env bash
# Builds the program with its tests and runs them: once as a normal build (build/), and
# once under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/.ci/packages.sh"
# The tests also compare with compress and gzip (LZW), ImageMagick (PCX run-length) and
# drive a real window under Xvfb with xdotool, a real terminal in tmux and one that draws
# sixel pictures (xterm); each such test skips when its tool is missing. The package's
# test runs lintian and the desktop and AppStream validators on it.
nestplan_packages+=(ncompress imagemagick xvfb xdotool tmux xterm)
nestplan_packages+=(lintian desktop-file-utils appstream dpkg-dev file)
# The fuzz targets are built with clang's libFuzzer and sanitizer runtimes; mold links
# every tree faster (the build uses it, or lld, when it is there).
nestplan_packages+=(clang libfuzzer-14-dev libclang-rt-14-dev mold)
# The browser build and its test in a headless browser.
nestplan_packages+=(emscripten chromium python3-websocket)
nestplan_ensure_packages

jobs=$(nproc)
# The tests run without a window, whatever the session has.
unset DISPLAY WAYLAND_DISPLAY

# The page in build-web/, which the browser test (Web.BrowserRun) loads.
web_build() { NESTPLAN_DATA_TREE="$here/build" "$here/web.sh" --build-only; }

# NESTPLAN_DEBUG_INFO=lines (continuous integration sets it) builds with line tables only.
debug_info=-DNESTPLAN_DEBUG_INFO=${NESTPLAN_DEBUG_INFO:-}

# Each stage says when it starts (bench/build_times.sh times them by these lines).
stage() { echo "== stage: $*"; }

stage "normal build"
cmake -S "$here" -B "$here/build" "$debug_info"
cmake --build "$here/build" -j"$jobs"
web_build
stage "normal tests"
browser_test='^Web\.BrowserRun$'
(cd "$here/build" && ctest -j"$jobs" --output-on-failure -E "$browser_test")

# The browser test types as a patient user does and spends its minutes waiting for each
# screen to stand, so it runs while the sanitizer tree builds. It has a process group of
# its own, which goes if this script ends first.
browser_log="$here/build/Testing/browser-test.log"
setsid bash -c 'cd "$1/build" && exec ctest -R "$2" --output-on-failure' _ "$here" "$browser_test" \
    >"$browser_log" 2>&1 &
browser_pid=$!
trap 'kill -- -$browser_pid 2>/dev/null || true' EXIT

stage "sanitizer build"
cmake -S "$here" -B "$here/build-sanitize" -DNESTPLAN_SANITIZE=ON -DNESTPLAN_BENCH=OFF "$debug_info"
cmake --build "$here/build-sanitize" -j"$jobs"

stage "browser test"
browser_status=0
wait "$browser_pid" || browser_status=$?
trap - EXIT
cat "$browser_log"
if [ "$browser_status" -ne 0 ]; then
    echo "test.sh: the browser test failed (status $browser_status)" >&2
    exit "$browser_status"
fi

stage "sanitizer tests"
export UBSAN_OPTIONS=print_stacktrace=1
(cd "$here/build-sanitize" && ctest -j"$jobs" --output-on-failure)

# Every fuzz target runs for a few seconds from the data set's files, so that a reader
# that breaks shows at once (bench/fuzz.sh runs them for longer); they run side by side,
# one on each processor this run may use.
stage "fuzz build and runs"
FUZZ_CPUS=$(python3 -c 'import os; print(*sorted(os.sched_getaffinity(0)))') "$here/bench/fuzz.sh" 3
