#!/usr/bin/env python3
"""The program on its page in a real browser (headless Chromium), driven by real key events.

- the canvas, read back as pixels, equals the headless host's snap after the same keys at
  the main menu, a question screen (text mode) and the results page;
- the 25 answers saved with F8 are on drive C: after a reload, load from the workbook's
  start menu to the same results page, and download as the 671 bytes the headless host
  saves after the same keys, which `--calc` reads;
- the report printed with F7 is offered as a PDF of one page;
- a workbook opened from disk is kept on drive C: in the browser over a reload and
  downloads again byte for byte;
- a damaged data set ends the run on the page's panel with what the program wrote.

Usage: web_test.py SOURCE_DIR NATIVE_BUILD_DIR WEB_BUILD_DIR. Exits 77 (skipped) when the
web build or a browser is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import browser  # noqa: E402
except ImportError as e:   # python3-websocket is missing
    print("skipped:", e)
    sys.exit(SKIP)
W = "wait=3000"   # a patient user: the screen has finished building

# From the program's start: the main menu, the workbook's title, a new workbook.
TO_QUESTION_1 = f"down enter enter enter enter enter {W} space {W} enter"
ANSWERS = ['"4" enter', '"8" enter', '"28" enter', '"5" enter', '"60,000" enter', '"42,000" enter', '"45" enter',
           '"65" enter', '"15" enter', '"3" enter', '"25" enter', 'a', '"75" enter', '"12,000" enter', 'y',
           '"6,000" enter', 'n', '"0" enter', '"0" enter', '"40,000" enter', '"1,500" enter', '"15,000" enter',
           '"20,000" enter', '"0" enter', '"10,000" enter', '"5,000" enter']
TO_RESULTS = f"{W} space {W} space {W}"
# The program empties the keyboard while a screen or dialog is still being drawn, as
# on the PC: each key of a dialog waits until it stands.
D = "wait=4000"
SAVE_AS_NEW = f'{D} f8 {D} 1 {D} "RETIRE" wait=1000 enter {D}'
SAVED = "RETIRE.CLV"
PRINT_REPORT = f"{D} f7 {D} y {D}"
# From the program's start: the main menu, the workbook's title, a saved workbook (the
# directory as it stands, the first workbook in the list), its results summary.
LOAD_TO_RESULTS = f"down enter enter enter enter enter {W} space {W} down enter {W} enter {W} enter {W} 2 {TO_RESULTS}"


# The headless host counts a wait on across the polls of a screen that is still typing
# its text, and across the pages the results show in turn; the page counts only a wait the
# program never left (browser.Browser.type_token). So the headless reference waits long
# enough for the slowest screen to stand (question 13 types a long comment; the results
# come to rest on their last page), and both type each key where a screen asks for it.
W_HEADLESS = "wait=12000"


def answers_script(upto=None):
    return " ".join(f"{W} {a}" for a in ANSWERS[:upto])


def headless_script(script):
    return script.replace(W, W_HEADLESS)


def headless_snaps(nestplan, data, script, workdir):
    """The PNG snaps of a headless run of `script` (one for each snap token)."""
    snaps = os.path.join(workdir, "snaps")
    subprocess.run([nestplan, "--host=headless", f"--data={data}", f"--keys={script}", f"--snap-dir={snaps}"],
                   cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    names = sorted(n for n in os.listdir(snaps) if n.endswith(".png"))
    return [os.path.join(snaps, n) for n in names]


class Failure(Exception):
    pass


def check(cond, what):
    if not cond:
        raise Failure(what)
    print("ok:", what, flush=True)


def canvas_matches(b, png, timeout=10.0):
    """Whether the canvas shows the snap within `timeout` (the cursor blinks, and a screen
    may still be finishing its last frame)."""
    want = browser.read_png_rgb(png)
    deadline = time.time() + timeout
    got = None
    while time.time() < deadline:
        got = b.canvas_rgb()
        if got == want:
            return True
        time.sleep(0.05)
    if got and got[:2] == want[:2]:
        w = want[0]
        differ = [i // 3 for i in range(0, len(want[2]), 3) if want[2][i:i + 3] != got[2][i:i + 3]]
        print(f"  {len(differ)} of {w * want[1]} pixels differ from {png}", flush=True)
        # Where on the screen, in text cells of 8 x 16 pixels: which rows, and how far across.
        rows = sorted({p // w // 16 for p in differ})
        cols = sorted({p % w // 8 for p in differ})
        print(f"  text rows {rows}, columns {cols[0]}-{cols[-1]}", flush=True)
    else:
        print(f"  the canvas is {got[:2] if got else None}, the snap {want[:2]}", flush=True)
    return False


def download_workbook(b, name):
    """The bytes the Download workbook button offers for `name`."""
    b.eval("""(() => { window.__downloaded = null;
        if (!window.__realCreateObjectURL) window.__realCreateObjectURL = URL.createObjectURL;
        URL.createObjectURL = (blob) => { blob.arrayBuffer().then((a) => {
            window.__downloaded = Array.from(new Uint8Array(a)); }); return window.__realCreateObjectURL(blob); };
        })()""")
    b.eval(f"document.getElementById('workbooks').value = {name!r}; document.getElementById('download').click()")
    return bytes(b.wait_for("window.__downloaded", timeout=10))


def damaged_copy(web, work):
    """A copy of the web build whose packaged calvo.glb has lost its header."""
    copy = os.path.join(work, "damaged-web")
    shutil.copytree(web, copy, ignore=shutil.ignore_patterns("CMakeFiles", "pack", "*.cmake", "Makefile"))
    with open(os.path.join(copy, "nestplan.js")) as f:
        m = re.search(r'"filename":"/data/calvo\.glb","start":(\d+)', f.read())
    with open(os.path.join(copy, "nestplan.data"), "r+b") as f:
        f.seek(int(m.group(1)))
        f.write(bytes(20))
    return copy


def check_damaged_data(web, work):
    """The program's message about its damaged archive, then its end on the page's panel."""
    server = browser.Server(damaged_copy(web, work))
    b = browser.Browser()
    try:
        b.open(server.url("index.html"))
        b.wait_key_wait()
        check("Error reading file" in b.eval("Module.web.consoleText"),
              "a damaged calvo.glb is reported: " + b.eval("Module.web.consoleText").strip())
        b.press("space")
        status = b.wait_for("Module.web.ended !== null && [Module.web.ended]", timeout=30)[0]
        panel = b.eval("[document.getElementById('end').hidden, document.getElementById('end-title').textContent,"
                       " document.getElementById('end-console').textContent]")
        check(status == 1 and not panel[0] and "exit status 1" in panel[1],
              f"the run ends with exit status 1 on the page's panel ({panel[1]})")
        check("Error initializing library file" in panel[2], "the panel shows what the program wrote")
        if os.environ.get("NESTPLAN_WEB_SHOTS"):
            b.screenshot(os.path.join(os.environ["NESTPLAN_WEB_SHOTS"], "web-damaged.png"))
    finally:
        b.close()
        server.close()


def main():
    source, native, web = (os.path.abspath(a) for a in sys.argv[1:4])
    nestplan = os.path.join(native, "nestplan")
    data = os.path.join(native, "data")
    if not os.path.exists(os.path.join(web, "nestplan.js")) or not os.path.exists(os.path.join(web, "nestplan.wasm")):
        print("skipped: no web build in", web)
        return SKIP
    if not browser.find_browser():
        print("skipped: no chromium")
        return SKIP
    work = tempfile.mkdtemp(prefix="nestplan-web-test-")
    shots = os.environ.get("NESTPLAN_WEB_SHOTS")   # a folder for screenshots to look at

    # The reference: the headless host's snaps at the three points.
    points = ["snap", TO_QUESTION_1 + f" {W} snap", answers_script() + f" {TO_RESULTS} snap"]
    snaps = headless_snaps(nestplan, data, headless_script(" ".join(points + [SAVE_AS_NEW])), work)
    check(len(snaps) >= 3, "the headless run took its three snaps")
    with open(os.path.join(work, SAVED), "rb") as f:
        headless_saved = f.read()
    check(len(headless_saved) == 671, f"the headless host saved {SAVED} of 671 bytes")

    server = browser.Server(web)
    b = browser.Browser()
    try:
        b.open(server.url("index.html"))
        names = ["main menu", "question 1 (text mode)", "results page"]
        for i, part in enumerate(points):
            for t in browser.tokens(part):
                if t == "snap":
                    b.wait_key_wait()
                    if shots:
                        b.screenshot(os.path.join(shots, f"web-{i}.png"))
                    check(canvas_matches(b, snaps[i]), f"the canvas equals the headless snap at the {names[i]}")
                else:
                    b.type_token(t)

        # F8 on the results page saves the answers on drive C:, which the page stores in
        # the browser.
        b.type_script(SAVE_AS_NEW)
        b.wait_key_wait()
        check(SAVED in b.eval("FS.readdir('/c')"), f"F8 saved {SAVED} on drive C:")
        b.wait_for("Module.web.synced > 0", timeout=30)

        # F7 prints the report to the page's PDF printer, offered by the Last print-out link.
        b.type_script(PRINT_REPORT)
        b.wait_key_wait()
        pdf = bytes(b.wait_for("Module.web.lastPdf && Array.from(Module.web.lastPdf)", timeout=30))
        if shots:
            with open(os.path.join(shots, "web-print.pdf"), "wb") as f:
                f.write(pdf)
            b.screenshot(os.path.join(shots, "web-printed.png"))
        check(pdf.startswith(b"%PDF-"), "the print-out is a PDF")
        check(len(re.findall(rb"/Type\s*/Page(?![a-z])", pdf)) == 1 and re.search(rb"/Count\s+1\b", pdf),
              "the report is one page")
        check(b.eval("(() => { const a = document.getElementById('print');"
                     " return a.href.startsWith('blob:') && !a.classList.contains('disabled'); })()"),
              "the Last print-out link offers it")

        # A new visit: the saved workbook loads to the same results.
        b.reload()
        check(SAVED in b.eval("FS.readdir('/c')"), f"after a reload drive C: still holds {SAVED}")
        check(canvas_matches(b, snaps[0], timeout=90), "the program starts afresh at the main menu")
        for t in browser.tokens(LOAD_TO_RESULTS):
            b.type_token(t)
        b.wait_key_wait()
        check(canvas_matches(b, snaps[2]), f"{SAVED} loads to the same results page")
        down = download_workbook(b, SAVED)
        check(down == headless_saved, f"Download workbook gives {SAVED} as the headless host saves it, 671 bytes")
        saved_copy = os.path.join(work, "DOWNLOAD.CLV")
        with open(saved_copy, "wb") as f:
            f.write(down)
        calc = subprocess.run([nestplan, f"--calc={saved_copy}"], capture_output=True, text=True, timeout=60)
        check(calc.returncode == 0 and '"personal_savings_needed"' in calc.stdout,
              "nestplan --calc reads the downloaded workbook")

        # A workbook opened from the user's disk lands on drive C: under a DOS name, is
        # kept in the browser over a reload, and downloads byte for byte.
        workbook = bytes((i * 37 + 11) & 0xFF for i in range(671))
        msg = b.eval(f"Module.web.openWorkbook('my plan.clv', new Uint8Array({list(workbook)}))")
        check("MYPLAN.CLV" in msg, f"Open workbook puts my plan.clv on C: as MYPLAN.CLV ({msg})")
        check(b.eval("Module.web.openWorkbook('../evil.exe', new Uint8Array(3))").startswith("Only"),
              "a file that is no .CLV is refused")
        b.wait_for("Module.web.synced > 0", timeout=30)
        b.reload()
        check("MYPLAN.CLV" in b.eval("FS.readdir('/c')"), "after a reload drive C: still holds MYPLAN.CLV")
        again = bytes(b.eval("Array.from(FS.readFile('/c/MYPLAN.CLV'))"))
        check(again == workbook, "the workbook kept in the browser is the one opened, byte for byte")
        check(download_workbook(b, "MYPLAN.CLV") == workbook, "Download workbook gives those bytes")
        check_damaged_data(web, work)
        return 0
    except Failure as e:
        print("FAILED:", e, flush=True)
        print("  the last key events on the page:", flush=True)
        for line in (b.eval("Module.web.keyLog") or [])[-200:]:
            print("   ", line, flush=True)
        shot = os.path.join(shots or work, "web-failure.png")
        b.screenshot(shot)
        print("  the page as it stood:", shot, flush=True)
        return 1
    finally:
        b.close()
        server.close()


if __name__ == "__main__":
    sys.exit(main())
