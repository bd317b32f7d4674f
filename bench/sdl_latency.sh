#!/bin/sh
# Key-to-frame latency of the window host: from a key event put into SDL's queue (by a
# second thread, at uneven times) to the presented frame that shows the key's effect,
# under a virtual X display. The goal is within one refresh interval (16.7 ms at 60 Hz).
#
#   bench/sdl_latency.sh [BUILD_DIR] [KEYS]
#
# The program is the test program's window demo (tests/sdl/sdl_demo.h), which redraws
# its text screen for every key. Set SDL_RENDER_DRIVER to try a renderer.
set -eu
build=${1:-build-sdl}
keys=${2:-200}
command -v xvfb-run >/dev/null 2>&1 || { echo "sdl_latency: xvfb-run is missing" >&2; exit 1; }
NESTPLAN_DEMO_LATENCY="$keys" NESTPLAN_DEMO_MUTE=1 \
    xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/test_sdl" --gtest_also_run_disabled_tests --gtest_filter=SdlDemo.DISABLED_Run 2>&1 |
    sed -n 's/^latency: //p'
