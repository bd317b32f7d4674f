"""A page of build-web/ in a headless Chromium, driven through the DevTools protocol.

Serves a folder on 127.0.0.1 with python's http.server, starts the browser with a fresh
profile, and types real key events (Input.dispatchKeyEvent) as a patient user would:
each key when the program next waits for a keystroke.
"""
import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket  # python3-websocket


def find_browser():
    for name in ("chromium-headless-shell", "chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    for path in ("/usr/lib/chromium/chromium-headless-shell", "/usr/lib/chromium/chromium"):
        if os.access(path, os.X_OK):
            return path
    return None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Server:
    """A static server of `folder` on 127.0.0.1 (a free port)."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# Key names of the headless host's key scripts, as a US keyboard's DOM events:
# (code, key, windowsVirtualKeyCode).
_NAMED = {
    "enter": ("Enter", "Enter", 13), "esc": ("Escape", "Escape", 27), "space": ("Space", " ", 32),
    "tab": ("Tab", "Tab", 9), "bksp": ("Backspace", "Backspace", 8),
    "up": ("ArrowUp", "ArrowUp", 38), "down": ("ArrowDown", "ArrowDown", 40),
    "left": ("ArrowLeft", "ArrowLeft", 37), "right": ("ArrowRight", "ArrowRight", 39),
    "home": ("Home", "Home", 36), "end": ("End", "End", 35), "pgup": ("PageUp", "PageUp", 33),
    "pgdn": ("PageDown", "PageDown", 34), "ins": ("Insert", "Insert", 45), "del": ("Delete", "Delete", 46),
    "pause": ("Pause", "Pause", 19),
}
for _n in range(1, 13):
    _NAMED[f"f{_n}"] = (f"F{_n}", f"F{_n}", 111 + _n)

_SHIFTED = {'!': '1', '@': '2', '#': '3', '$': '4', '%': '5', '^': '6', '&': '7', '*': '8', '(': '9', ')': '0',
            '_': '-', '+': '=', '{': '[', '}': ']', ':': ';', '"': "'", '~': '`', '|': '\\', '<': ',', '>': '.',
            '?': '/'}
_PUNCT = {'-': ("Minus", 189), '=': ("Equal", 187), '[': ("BracketLeft", 219), ']': ("BracketRight", 221),
          ';': ("Semicolon", 186), "'": ("Quote", 222), '`': ("Backquote", 192), '\\': ("Backslash", 220),
          ',': ("Comma", 188), '.': ("Period", 190), '/': ("Slash", 191), ' ': ("Space", 32)}

ALT, CTRL, SHIFT = 1, 2, 8


def key_event(token):
    """(code, key, vk, modifiers) for a key-script token: a name (with shift-, ctrl-,
    alt- in front) or one printable character."""
    mods = 0
    name = token
    if len(token) > 1:
        while True:
            for prefix, bit in (("shift-", SHIFT), ("ctrl-", CTRL), ("alt-", ALT)):
                if name.lower().startswith(prefix) and len(name) > len(prefix):
                    mods |= bit
                    name = name[len(prefix):]
                    break
            else:
                break
    if len(name) > 1:
        code, key, vk = _NAMED[name.lower()]
        return code, key, vk, mods
    c = name
    if mods & (CTRL | ALT):
        c = c.lower()
    if c.isalpha():
        if c.isupper():
            mods |= SHIFT
        return "Key" + c.upper(), c, ord(c.upper()), mods
    if c.isdigit():
        return "Digit" + c, c, ord(c), mods
    if c in _SHIFTED:
        base = _SHIFTED[c]
        code, vk = ("Digit" + base, ord(base)) if base.isdigit() else _PUNCT[base]
        return code, c, vk, mods | SHIFT
    code, vk = _PUNCT[c]
    return code, c, vk, mods


def tokens(script):
    """The tokens of a key script: blank-separated, "text" gives its characters."""
    out = []
    i = 0
    while i < len(script):
        if script[i].isspace():
            i += 1
            continue
        if script[i] == '"':
            j = script.index('"', i + 1)
            out.extend(script[i + 1:j])
            i = j + 1
            continue
        j = i
        while j < len(script) and not script[j].isspace():
            j += 1
        out.append(script[i:j])
        i = j
    return out


class Browser:
    """A headless Chromium with one page, spoken to over the DevTools protocol."""

    def __init__(self, binary=None, width=1000, height=860):
        self.binary = binary or find_browser()
        if not self.binary:
            raise RuntimeError("no chromium found")
        self.profile = tempfile.mkdtemp(prefix="nestplan-web-profile-")
        args = [self.binary, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-extensions", "--disable-default-apps", "--mute-audio",
                # The page keeps its timers at full pace whatever the headless window's state.
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows",
                "--autoplay-policy=no-user-gesture-required",
                f"--user-data-dir={self.profile}", "--remote-debugging-address=127.0.0.1",
                "--remote-debugging-port=0", f"--window-size={width},{height}", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")   # root has no user namespace sandbox to enter
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.proc.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start its DevTools endpoint")
            time.sleep(0.05)
        with open(port_file) as f:
            port = int(f.readline())
        with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as r:
            pages = [t for t in json.load(r) if t["type"] == "page"]
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def eval(self, expression, await_promise=False):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait_for(self, expression, timeout=30.0, interval=0.02):
        deadline = time.time() + timeout
        while True:
            v = self.eval(expression)
            if v:
                return v
            if time.time() > deadline:
                raise TimeoutError(f"waited {timeout} s for {expression}")
            time.sleep(interval)

    def open(self, url):
        self.call("Page.navigate", url=url)
        self.wait_for("typeof Module !== 'undefined' && Module.web && Module.web.frames > 0", timeout=60)

    def reload(self):
        self.call("Page.reload", ignoreCache=True)
        time.sleep(0.2)
        self.wait_for("typeof Module !== 'undefined' && Module.web && Module.web.frames > 0", timeout=60)

    def ended(self):
        return self.eval("Module.web.ended")

    def wait_key_wait(self, timeout=60.0):
        """Waits until the program waits for a keystroke with no key left queued."""
        self.wait_for("(Module.web.keyWait && Module.web.keys.length === 0) || Module.web.ended !== null",
                      timeout=timeout)
        if self.ended() is not None:
            raise RuntimeError("the program ended: " + str(self.eval("Module.web.consoleText")))

    def press(self, token):
        code, key, vk, mods = key_event(token)
        common = {"code": code, "key": key, "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk,
                  "modifiers": mods}
        held = [(ALT, "AltLeft", "Alt", 18), (CTRL, "ControlLeft", "Control", 17), (SHIFT, "ShiftLeft", "Shift", 16)]
        for bit, mcode, mkey, mvk in held:
            if mods & bit:
                self.call("Input.dispatchKeyEvent", type="rawKeyDown", code=mcode, key=mkey,
                          windowsVirtualKeyCode=mvk, modifiers=mods)
        self.call("Input.dispatchKeyEvent", type="rawKeyDown", **common)
        self.call("Input.dispatchKeyEvent", type="keyUp", **common)
        for bit, mcode, mkey, mvk in reversed(held):
            if mods & bit:
                self.call("Input.dispatchKeyEvent", type="keyUp", code=mcode, key=mkey,
                          windowsVirtualKeyCode=mvk, modifiers=0)

    def type_token(self, t, timeout=60.0):
        """One token of a key script: a key typed when the program next waits for a
        keystroke, or wait=MS: MS milliseconds from then."""
        self.wait_key_wait(timeout)
        if t.startswith("wait="):
            # The program must have waited all that time: a wait that ended (the program
            # went on drawing, then waited anew) starts the count again.
            deadline = time.time() + timeout
            while True:
                waits = self.eval("Module.web.keyWaits")
                time.sleep(int(t[5:]) / 1000)
                if self.eval(f"Module.web.keyWait && Module.web.keyWaits === {waits}") or time.time() > deadline:
                    return
                self.wait_key_wait(timeout)
        waits = self.eval("Module.web.keyWaits")
        self.press(t)
        # The key is taken once the program has emptied the page's queue and waits anew.
        self.wait_for(f"(Module.web.keys.length === 0 && (Module.web.keyWaits > {waits} || !Module.web.keyWait))"
                      " || Module.web.ended !== null", timeout=timeout)

    def type_script(self, script, timeout=60.0):
        for t in tokens(script):
            self.type_token(t, timeout)

    def canvas_rgb(self):
        """The canvas as (width, height, RGB bytes)."""
        r = self.eval("""(() => { const c = document.getElementById('canvas');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = ''; for (let i = 0; i < d.length; i += 0x8000)
              s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return [c.width, c.height, btoa(s)]; })()""")
        w, h, b64 = r
        rgba = base64.b64decode(b64)
        rgb = bytearray(w * h * 3)
        rgb[0::3] = rgba[0::4]
        rgb[1::3] = rgba[1::4]
        rgb[2::3] = rgba[2::4]
        return w, h, bytes(rgb)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            if getattr(self, "ws", None):
                self.ws.close()
        except Exception:
            pass
        if getattr(self, "proc", None) and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


def read_png_rgb(path):
    """(width, height, RGB bytes) of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, color, interlace = body[8], body[9], body[12]
            assert depth == 8 and color in (2, 6) and interlace == 0, "unsupported PNG"
            bpp = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = width * bpp
    out = bytearray()
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pr) & 255
        out += line
        prev = line
    if bpp == 4:
        rgb = bytearray(width * height * 3)
        rgb[0::3] = out[0::4]
        rgb[1::3] = out[1::4]
        rgb[2::3] = out[2::4]
        out = rgb
    return width, height, bytes(out)
