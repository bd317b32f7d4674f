#!/bin/sh
# How long the intro and the workbook's title take to appear in the window and in the
# terminal, as a user sees them: both run under one virtual X display (Xvfb), the
# window host in its window and the terminal host in an xterm, and the screen is read
# every 20 ms. A figure is the time of the last change of the screen:
#   intro  from the start of the program to the last change before the main menu
#          stands still (the menu waits for a key),
#   title  from the key "2" typed on the still menu to the last change before the
#          workbook's title screen stands still.
# "Still" is unchanged for STILL seconds (8 by default, longer than any page of the intro
# stays); the wait for it is not counted. Runs alternate window, terminal, window ...;
# the medians follow.
#
#   bench/terminal_timing.sh [BUILD_DIR] [RUNS] [TERMINAL...]
#
# TERMINAL names what runs the terminal host: "xterm" (the default; braille graphics),
# "xterm-vt340" (xterm as a VT340, which draws sixel pictures), or both. The program is
# muted. Set NESTPLAN_PROGRAM to another build of the program to measure it on the
# same terms.
set -eu
build=${1:-build}
runs=${2:-3}
shift 2 2>/dev/null || shift $#
terminals=${*:-xterm}
program=${NESTPLAN_PROGRAM:-$build/nestplan}
for tool in Xvfb xterm xdotool python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "terminal_timing: $tool is missing" >&2; exit 1; }
done
display=${NESTPLAN_XVFB_DISPLAY:-:98}
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null || true' EXIT
sleep 1
kill -0 $xvfb 2>/dev/null || { echo "terminal_timing: Xvfb did not start on $display" >&2; exit 1; }

DISPLAY=$display python3 - "$program" "$(dirname "$program")/data" "$runs" ${STILL:-8} $terminals <<'PY'
import ctypes, ctypes.util, hashlib, os, signal, statistics, subprocess, sys, time

program, data, runs, still = sys.argv[1], os.path.abspath(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
terminals = sys.argv[5:]

# The screen is read straight from the X server (XGetImage of the root window).
x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]
dpy = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
root = x11.XDefaultRootWindow(dpy)

def screen_hash():
    img = x11.XGetImage(dpy, root, 0, 0, 1024, 768, 0xFFFFFFFF, 2)   # ZPixmap
    im = ctypes.cast(img, ctypes.POINTER(XImage)).contents
    digest = hashlib.md5(ctypes.string_at(im.data, im.bytes_per_line * im.height)).digest()
    x11.XFree(im.data)
    x11.XFree(img)
    return digest

def last_change(since, limit=120):
    """Reads the screen until it stays unchanged for `still` seconds; the time of its
    last change after `since`."""
    last, changed = screen_hash(), since
    while True:
        time.sleep(0.02)
        now = time.monotonic()
        h = screen_hash()
        if h != last:
            last, changed = h, now
        elif now - changed >= still or now - since > limit:
            return changed - since

def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()

def start(kind):
    env = dict(os.environ)
    env.pop("WAYLAND_DISPLAY", None)
    if kind == "window":
        cmd = [program, "--host=sdl", "--mute", f"--data={data}"]
    else:
        env["TERM"] = "xterm-256color"
        cmd = ["xterm", "-geometry", "80x25+0+0"] + (["-ti", "vt340"] if kind == "xterm-vt340" else []) + \
              ["-e", program, "--host=terminal", "--mute", f"--data={data}"]
    t = time.monotonic()
    return subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), t

def focus(p):
    # The window of the program (or of its xterm), then the keyboard's focus on it.
    for _ in range(100):
        w = xdotool("search", "--onlyvisible", "--pid", str(p.pid))
        if w:
            w = w.split()[0]
            xdotool("mousemove", "--window", w, "100", "100")
            xdotool("windowfocus", w)
            return
        time.sleep(0.05)

rows = {}
kinds = ["window"] + terminals
for run in range(runs):
    for kind in kinds:
        p, t0 = start(kind)
        intro = last_change(t0)
        focus(p)
        t1 = time.monotonic()
        xdotool("key", "2")
        title = last_change(t1)
        p.send_signal(signal.SIGTERM)
        try:
            p.wait(10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        rows.setdefault(kind, []).append((intro, title))
        print(f"run {run + 1} {kind:12} intro {intro:6.2f} s   title {title:6.2f} s", flush=True)
        time.sleep(0.5)
print(f"medians of {runs} runs (seconds to the last change of the screen; the machine may be loaded):")
for kind in kinds:
    r = rows[kind]
    print(f"  {kind:12} intro {statistics.median(x[0] for x in r):6.2f} s   "
          f"title {statistics.median(x[1] for x in r):6.2f} s")
PY
