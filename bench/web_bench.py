#!/usr/bin/env python3
"""Figures of the program on its page in headless Chromium (build-web/, served on 127.0.0.1).

  load -> first frame   performance.now() of the first frame the program shows (from the
                        start of the navigation): the blank screen of its mode switch
  load -> first picture of the first frame that is not all black: the intro's first
                        picture
  load -> main menu     of the frame that completes the main menu after the intro, which
                        runs about 23 s of real time by design as in the window (the canvas
                        equals the headless host's snap of it; polled every 20 ms, the time
                        is the last frame drawn when it matched)
  download              the files the page fetches, raw and gzip -9
  CPU intro / idle      DevTools Performance.getMetrics TaskDuration (the page's main
                        thread busy) over the intro (load to main menu) and over 10 s
                        idle at the main menu, as a share of one core
  key -> frame          a Down key at the main menu (dispatched through DevTools; from the
                        key event's timeStamp, when the browser took the input) to the
                        first frame drawn after it: the highlight on the next item
  key handler -> frame  the same from the moment the page's key handler ran (the frame is
                        drawn within the key's own dispatch: the rest of key -> frame is
                        the browser's way from its input to the page)
  key -> description    the same key to the last frame of its move: the program pauses
                        500 ms between the highlight and the item's description (its own
                        pause, the same in every host)

Each figure is the median of RUNS page loads (a fresh profile each). The machine may be
loaded by other builds: the figures say what this run saw, not what the page needs.

Usage: web_bench.py NATIVE_BUILD_DIR WEB_BUILD_DIR [RUNS]
"""
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402


def metrics(b):
    return {m["name"]: m["value"] for m in b.call("Performance.getMetrics")["metrics"]}


def one_run(server, menu_png):
    b = browser.Browser()
    try:
        b.call("Performance.enable", timeMetric="timeTicks")
        m0 = metrics(b)
        t0 = time.time()
        b.open(server.url("index.html"))
        b.wait_for("Module.web.firstPictureAt > 0", timeout=60)
        first = b.eval("Module.web.firstFrameAt")
        picture = b.eval("Module.web.firstPictureAt")
        want = browser.read_png_rgb(menu_png)
        while b.canvas_rgb() != want:
            if time.time() - t0 > 60:
                raise RuntimeError("no main menu within 60 s")
            time.sleep(0.02)
        menu = b.eval("Module.web.lastFrameAt")
        m1 = metrics(b)
        intro_wall = time.time() - t0
        intro_cpu = (m1["TaskDuration"] - m0["TaskDuration"]) / intro_wall
        time.sleep(1.0)
        m2 = metrics(b)
        t2 = time.time()
        time.sleep(10.0)
        m3 = metrics(b)
        idle_cpu = (m3["TaskDuration"] - m2["TaskDuration"]) / (time.time() - t2)
        b.eval("""window.__keyAt = 0; window.__handlerAt = 0; window.__frames = [];
                 window.addEventListener('keydown', (e) => { window.__keyAt = e.timeStamp; }, true);
                 Module.web.keys.push = function (...k) { window.__handlerAt = performance.now();
                                                          return Array.prototype.push.apply(this, k); };
                 const show = Module.web.present;
                 Module.web.present = (p, w, h) => { window.__frames.push(performance.now()); show(p, w, h); };""")
        b.press("down")
        time.sleep(1.5)
        key_at, handler_at, frames = b.eval("[window.__keyAt, window.__handlerAt, window.__frames]")
        after = [f for f in frames if f >= key_at]
        if not after or not handler_at:
            raise RuntimeError("no frame after the key")
        return first, picture, menu, intro_cpu, idle_cpu, after[0] - key_at, after[0] - handler_at, after[-1] - key_at
    finally:
        b.close()


def main():
    native, web = (os.path.abspath(a) for a in sys.argv[1:3])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    work = tempfile.mkdtemp(prefix="nestplan-web-bench-")
    subprocess.run([os.path.join(native, "nestplan"), "--host=headless", f"--data={native}/data", "--keys=snap",
                    f"--snap-dir={work}"], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    menu_png = os.path.join(work, "000.png")

    raw = gz = 0
    for name in ("index.html", "web.js", "web.css", "nestplan.js", "nestplan.wasm", "nestplan.data"):
        with open(os.path.join(web, name), "rb") as f:
            data = f.read()
        raw += len(data)
        gz += len(gzip.compress(data, 9))

    server = browser.Server(web)
    results = []
    try:
        for _ in range(runs):
            results.append(one_run(server, menu_png))
    finally:
        server.close()
    med = [statistics.median(r[i] for r in results) for i in range(8)]
    print(f"runs: {runs} (medians; the machine is shared with other builds)")
    print(f"download:              {raw / 1e6:.2f} MB raw, {gz / 1e6:.2f} MB gzip -9")
    print(f"load -> first frame:   {med[0]:.0f} ms")
    print(f"load -> first picture: {med[1]:.0f} ms")
    print(f"load -> main menu:     {med[2]:.0f} ms (after the intro)")
    print(f"CPU through intro:     {med[3] * 100:.1f} % of a core")
    print(f"CPU idle at menu:      {med[4] * 100:.2f} % of a core")
    print(f"key -> frame:          {med[5]:.1f} ms")
    print(f"key handler -> frame:  {med[6]:.1f} ms")
    print(f"key -> description:    {med[7]:.1f} ms (the program's own 500 ms pause in it)")


if __name__ == "__main__":
    main()
