#!/bin/sh
# CPU that the window host costs while the program sits at a screen and waits for a key:
# (user + system time) / wall time over 10 s, under a virtual X display. The goal is
# below 2 % of one core.
#
#   bench/sdl_idle_cpu.sh [BUILD_DIR] [SECONDS]
#
# It runs the test program's window demo (tests/sdl/sdl_demo.h: a text screen in B800h,
# keys polled with 16h function 1 between tick checks, or read with function 0) in four
# ways: polling and blocking, with the text cursor blinking and hidden. Each line gives
# the demo's own figure (the waiting loop only) and the whole process's (start-up and
# window set-up included, from /usr/bin/time). Set SDL_RENDER_DRIVER to try a renderer.
# NESTPLAN_PROGRAM="build/nestplan --host=sdl ARGS" measures the program instead.
set -eu
build=${1:-build-sdl}
seconds=${2:-10}
xvfb="xvfb-run -a -s"
screen="-screen 0 1024x768x24"
for tool in xvfb-run /usr/bin/time; do
    command -v "$tool" >/dev/null 2>&1 || { echo "sdl_idle_cpu: $tool is missing" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

whole() {   # user system wall -> percentage
    awk '{ printf "%.2f %% (%.2f s user + %.2f s system over %.2f s)", 100 * ($1 + $2) / $3, $1, $2, $3 }' "$1"
}

if [ -n "${NESTPLAN_PROGRAM:-}" ]; then
    # The program itself: it ends on the SIGTERM that timeout sends (the window closes).
    # shellcheck disable=SC2086
    $xvfb "$screen" /usr/bin/time -f "%U %S %e" -o "$tmp/time" timeout "$seconds" $NESTPLAN_PROGRAM \
        >/dev/null 2>&1 || true
    echo "program: $(whole "$tmp/time")"
    exit 0
fi

run() {   # label, then environment settings
    label=$1
    shift
    env "$@" NESTPLAN_DEMO_SECONDS="$seconds" NESTPLAN_DEMO_MUTE=1 \
        $xvfb "$screen" /usr/bin/time -f "%U %S %e" -o "$tmp/time" \
        "$build/tests/test_sdl" --gtest_also_run_disabled_tests --gtest_filter=SdlDemo.DISABLED_Run \
        >"$tmp/out" 2>&1 || { cat "$tmp/out" >&2; exit 1; }
    loop=$(sed -n 's/^demo: .*cpu (user + system): \([0-9.]*\) %.*, \([0-9]*\) frames$/\1 % (\2 frames)/p' "$tmp/out")
    printf '%-28s waiting loop %-20s whole process %s\n' "$label:" "$loop" "$(whole "$tmp/time")"
}

run "poll, cursor blinking" NESTPLAN_DEMO_CURSOR=1
run "poll, cursor hidden" NESTPLAN_DEMO_CURSOR=0
run "function 0, cursor blinking" NESTPLAN_DEMO_BLOCKING=1 NESTPLAN_DEMO_CURSOR=1
run "function 0, cursor hidden" NESTPLAN_DEMO_BLOCKING=1 NESTPLAN_DEMO_CURSOR=0
