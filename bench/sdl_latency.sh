#!/bin/sh
# Key-to-frame latency of the window host, under a virtual X display (Xvfb). The goal is
# within one refresh interval (16.7 ms at 60 Hz).
#
#   bench/sdl_latency.sh [BUILD_DIR] [KEYS]
#
# First row, the program itself: it starts at the main menu (-N2) in a window of
# 640 x 480; each key is a real key press through the X server (XTest), Down and Up in
# turn, at least 0.8 s apart (a menu move pauses half a second, and a key within that
# pause is used up by it); the time runs from the press until the window's pixels, read
# back from the server with XGetImage as fast as it answers, show the moved highlight.
# That includes the server's delivery of the key, SDL, the program, the frame presented
# and the server's drawing of it; the figure is rounded up by one read of the window
# (its median duration is printed too).
# Second row, the test program's window demo (tests/sdl/sdl_demo.h): key events put into
# SDL's queue by a second thread, at uneven times, to the presented frame that shows them:
# the window host's own share, without the X server.
# Set SDL_RENDER_DRIVER to try a renderer.
set -eu
build=${1:-build}
keys=${2:-60}
for tool in Xvfb xdotool python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "sdl_latency: $tool is missing" >&2; exit 1; }
done
display=${NESTPLAN_XVFB_DISPLAY:-:98}
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
program=
trap 'kill $program $xvfb 2>/dev/null; wait 2>/dev/null || true' EXIT
sleep 1
kill -0 $xvfb 2>/dev/null || { echo "sdl_latency: Xvfb did not start on $display" >&2; exit 1; }

DISPLAY=$display "$build/nestplan" --host=sdl --mute --scale=1 --data="$build/data" -N2 >/dev/null 2>&1 &
program=$!
window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name 'Calvora Nestplan' | head -1)
[ -n "$window" ] || { echo "sdl_latency: no window appeared" >&2; exit 1; }
DISPLAY=$display xdotool mousemove --window "$window" 320 240
DISPLAY=$display xdotool windowfocus "$window"

DISPLAY=$display python3 - "$window" "$keys" <<'PY'
import ctypes, ctypes.util, statistics, sys, time
window, keys = int(sys.argv[1]), int(sys.argv[2])
x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("rest", ctypes.c_byte * 256)]

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

dpy = x11.XOpenDisplay(None)
if not dpy: sys.exit("sdl_latency: cannot open the display")
attrs = XWindowAttributes()
x11.XGetWindowAttributes(dpy, window, ctypes.byref(attrs))
w, h = attrs.width, attrs.height
reads = []

def pixels():
    t = time.perf_counter()
    img = x11.XGetImage(dpy, window, 0, 0, w, h, 0xFFFFFFFF, 2)   # ZPixmap
    if not img: sys.exit("sdl_latency: cannot read the window")
    data = ctypes.string_at(img.contents.data, img.contents.bytes_per_line * img.contents.height)
    x11.XFree(img.contents.data)
    x11.XFree(img)
    reads.append(time.perf_counter() - t)
    return data

# The menu is up when the window has not changed for a second and a half.
last, still = pixels(), time.monotonic()
deadline = time.monotonic() + 30
while time.monotonic() - still < 1.5:
    if time.monotonic() > deadline: sys.exit("sdl_latency: the window never settled")
    time.sleep(0.05)
    now = pixels()
    if now != last: last, still = now, time.monotonic()

codes = [x11.XKeysymToKeycode(dpy, x11.XStringToKeysym(name)) for name in (b"Down", b"Up")]
latencies, missed = [], 0
for k in range(keys):
    before = pixels()
    code = codes[k % 2]
    t0 = time.perf_counter()
    xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
    x11.XFlush(dpy)
    xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
    x11.XFlush(dpy)
    seen = None
    while time.perf_counter() - t0 < 0.5:
        if pixels() != before:
            seen = time.perf_counter() - t0
            break
    if seen is None: missed += 1
    else: latencies.append(seen * 1e3)
    time.sleep(max(0.0, 0.8 - (time.perf_counter() - t0)))

if not latencies: sys.exit("sdl_latency: no key changed the window")
q = statistics.quantiles(latencies, n=10) if len(latencies) > 1 else latencies * 9
print(f"program, X key press to pixels read back: {len(latencies)} keys, median {statistics.median(latencies):.1f} ms, "
      f"90th percentile {q[8]:.1f} ms, max {max(latencies):.1f} ms, {missed} without a change in 0.5 s "
      f"(one read of the window: median {statistics.median(reads) * 1e3:.2f} ms)")
PY

if [ -x "$build/tests/test_sdl" ]; then
    printf 'demo, event in SDL'"'"'s queue to presented frame: '
    DISPLAY=$display NESTPLAN_DEMO_LATENCY=200 NESTPLAN_DEMO_MUTE=1 \
        "$build/tests/test_sdl" --gtest_also_run_disabled_tests --gtest_filter=SdlDemo.DISABLED_Run 2>&1 |
        sed -n 's/^latency: //p'
fi
