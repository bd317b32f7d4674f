// The page's side of the web host: the canvas, the keys, the speaker, drive C: in the
// browser's IndexedDB, the workbook and print-out buttons, and the end of a run. The
// program (nestplan.js) calls Module.web; nothing here calls into the program while it
// runs: keys wait in a queue that the program takes from.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const ctx = canvas.getContext('2d', { alpha: false });
  const DRIVE = '/c';
  const MAX_WORKBOOK_BYTES = 65536;

  // KeyboardEvent.code to USB usage codes (the window host's SDL scan codes).
  const usage = {};
  'ABCDEFGHIJKLMNOPQRSTUVWXYZ'.split('').forEach((l, i) => { usage['Key' + l] = 4 + i; });
  '1234567890'.split('').forEach((d, i) => { usage['Digit' + d] = 30 + i; });
  Object.assign(usage, {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, IntlHash: 50, Semicolon: 51, Quote: 52,
    Backquote: 53, Comma: 54, Period: 55, Slash: 56, CapsLock: 57,
    F1: 58, F2: 59, F3: 60, F4: 61, F5: 62, F6: 63, F7: 64, F8: 65, F9: 66, F10: 67,
    PrintScreen: 70, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75, Delete: 76,
    End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82,
    NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87,
    NumpadEnter: 88, Numpad1: 89, Numpad2: 90, Numpad3: 91, Numpad4: 92, Numpad5: 93,
    Numpad6: 94, Numpad7: 95, Numpad8: 96, Numpad9: 97, Numpad0: 98, NumpadDecimal: 99,
    IntlBackslash: 100,
    ControlLeft: 224, ShiftLeft: 225, AltLeft: 226, ControlRight: 228, ShiftRight: 229, AltRight: 230,
  });
  const ALT_USAGES = new Set([226, 230]);

  const web = {
    keys: [],            // packed key events for the program (see host/web_keys.h)
    wake: null,          // ends the program's sleep early
    frames: 0,           // frames shown, for the tests and benchmarks
    firstFrameAt: 0,     // performance.now() of the first frame
    firstPictureAt: 0,   // ... of the first frame that is not all black
    lastFrameAt: 0,
    consoleText: '',     // what the program wrote to its DOS console
    lastPdf: null,       // the bytes of the last print-out
    ended: null,         // the exit status once the run is over
    audio: null,
    muted: false,
  };

  // ---- status line
  let statusTimer = 0;
  function status(text) {
    $('status').textContent = text;
    clearTimeout(statusTimer);
    if (text) statusTimer = setTimeout(() => { $('status').textContent = ''; }, 8000);
  }

  // ---- the program's side
  // Whether the program waits for a keystroke, and how many such waits began: a script
  // that types like a patient user types its next key then.
  web.keyWait = false;
  web.keyWaits = 0;
  web.waitingForKey = (waiting) => {
    if (waiting && !web.keyWait) web.keyWaits++;
    web.keyWait = !!waiting;
    web.logKey(['goes on', 'reads a key', 'polls the keyboard'][waiting] || waiting);
  };

  // The last key events, for the page's tests: "press" (the page's), "take" (the
  // program's host took it, while the program waited or not), "bios" (the keystroke it
  // made) and how the program waits, each with the time in milliseconds.
  web.keyLog = [];
  web.logKey = (what) => {
    web.keyLog.push(`${performance.now().toFixed(0)} ${what}`);
    if (web.keyLog.length > 1000) web.keyLog.shift();
  };
  web.nextKeyEvent = () => {
    if (!web.keys.length) return -1;
    web.logKey(`take ${web.keyWait ? 'waiting' : 'busy'}`);
    return web.keys.shift();
  };

  web.sleep = (ms) => new Promise((resolve) => {
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      if (web.wake === done) web.wake = null;
      resolve();
    };
    web.wake = done;
    timer = setTimeout(done, Math.max(0, ms));
  });

  let image = null;
  web.present = (ptr, width, height) => {
    if (canvas.width !== width || canvas.height !== height || !image) {
      canvas.width = width;
      canvas.height = height;
      image = ctx.createImageData(width, height);
    }
    image.data.set(Module.HEAPU8.subarray(ptr, ptr + width * height * 4));
    ctx.putImageData(image, 0, 0);
    const now = performance.now();
    if (!web.frames) web.firstFrameAt = now;
    if (!web.firstPictureAt &&
        new Uint32Array(image.data.buffer).some((p) => (p & 0xFFFFFF) !== 0)) web.firstPictureAt = now;
    web.lastFrameAt = now;
    web.frames++;
  };

  // The speaker: a square wave whose gain the program switches. `delayMs` is how far the
  // program's clock runs ahead of real time.
  let speakerOn = false, speakerHz = 0;
  web.speaker = (on, hz, delayMs) => {
    speakerOn = !!on;
    speakerHz = hz;
    const a = web.audio;
    if (!a) return;
    const t = a.ctx.currentTime + Math.max(0, delayMs) / 1000;
    const f = Math.min(Math.max(hz, 1), a.ctx.sampleRate / 2);
    a.osc.frequency.setValueAtTime(f, t);
    a.gain.gain.setValueAtTime(on && hz >= 20 && hz <= 20000 ? 0.06 : 0, t);
  };
  function startAudio() {
    if (web.audio) {
      if (web.audio.ctx.state === 'suspended') web.audio.ctx.resume();
      return;
    }
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    const actx = new Ctx();
    const osc = actx.createOscillator();
    const gain = actx.createGain();
    const master = actx.createGain();
    osc.type = 'square';
    gain.gain.value = 0;
    master.gain.value = web.muted ? 0 : 1;
    osc.connect(gain).connect(master).connect(actx.destination);
    osc.start();
    web.audio = { ctx: actx, osc, gain, master };
    web.speaker(speakerOn, speakerHz, 0);
  }

  const cp437 = '\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';
  web.console = (ptr, count) => {
    let text = '';
    for (const b of Module.HEAPU8.subarray(ptr, ptr + count)) {
      if (b === 13) continue;
      text += b === 10 || b === 9 ? String.fromCharCode(b) : cp437[b];
    }
    web.consoleText += text;
    if (web.consoleText.length > 65536) web.consoleText = web.consoleText.slice(-65536);
  };

  // ---- drive C:
  let syncing = false, syncAgain = false;
  function syncDrive(done) {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) status('Drive C: could not be stored in this browser: ' + err);
      web.synced = (web.synced || 0) + 1;
      if (syncAgain) { syncAgain = false; syncDrive(done); return; }
      if (done) done();
    });
  }
  web.driveChanged = () => { syncDrive(); listWorkbooks(); };

  function workbookNames() {
    try {
      return FS.readdir(DRIVE).filter((n) => /\.clv$/i.test(n) &&
        FS.isFile(FS.stat(DRIVE + '/' + n).mode)).sort();
    } catch (e) {
      return [];
    }
  }
  function listWorkbooks() {
    const select = $('workbooks');
    const keep = select.value;
    select.textContent = '';
    const names = workbookNames();
    for (const n of names) select.add(new Option(n, n));
    if (!names.length) select.add(new Option('(no workbook on C:)', ''));
    if (names.includes(keep)) select.value = keep;
    $('download').disabled = !names.length;
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  $('download').addEventListener('click', () => {
    const name = $('workbooks').value;
    if (!name) return;
    download(FS.readFile(DRIVE + '/' + name), name, 'application/octet-stream');
  });

  // A file from the user's disk becomes a DOS name on C:: at most eight letters, digits,
  // '_' or '-' before .CLV, in capitals. Nothing of the given name can reach elsewhere.
  function dosWorkbookName(fileName) {
    const m = /^(.*)\.clv$/i.exec(fileName);
    if (!m) return null;
    let base = m[1].toUpperCase().replace(/[^A-Z0-9_-]/g, '').slice(0, 8);
    if (!base) base = 'WORKBOOK';
    return base + '.CLV';
  }
  web.openWorkbook = (fileName, bytes) => {
    const name = dosWorkbookName(fileName);
    if (!name) return 'Only a workbook file (.CLV) can be opened.';
    if (bytes.length > MAX_WORKBOOK_BYTES) return fileName + ' is too large to be a workbook.';
    FS.writeFile(DRIVE + '/' + name, bytes);
    syncDrive();
    listWorkbooks();
    $('workbooks').value = name;
    return name + ' is on drive C: now; load it from the workbook.';
  };
  $('open-file').addEventListener('change', async (e) => {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file) return;
    const name = dosWorkbookName(file.name);
    if (name && workbookNames().includes(name) &&
        !confirm(name + ' is already on drive C:. Replace it with ' + file.name + '?')) return;
    status(web.openWorkbook(file.name, new Uint8Array(await file.arrayBuffer())));
    canvas.focus();
  });

  // ---- print-outs
  let pdfUrl = null;
  web.printReady = (path) => {
    web.lastPdf = FS.readFile(path);
    if (pdfUrl) URL.revokeObjectURL(pdfUrl);
    pdfUrl = URL.createObjectURL(new Blob([web.lastPdf], { type: 'application/pdf' }));
    const link = $('print');
    link.href = pdfUrl;
    link.classList.remove('disabled');
    link.removeAttribute('aria-disabled');
    link.target = '_blank';
    status('Your print-out is ready: see "Last print-out".');
  };

  // ---- full screen and mute
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('screen').requestFullscreen().catch(() => status('This browser refused full screen.'));
    canvas.focus();
  }
  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('mute').addEventListener('click', () => {
    web.muted = !web.muted;
    $('mute').textContent = web.muted ? 'Sound on' : 'Mute';
    $('mute').setAttribute('aria-pressed', String(web.muted));
    if (web.audio) web.audio.master.gain.value = web.muted ? 0 : 1;
    canvas.focus();
  });
  $('reload').addEventListener('click', () => location.reload());

  // ---- keys
  function keyEvent(e, down) {
    const u = usage[e.code] || 0;
    const ch = e.key && e.key.length === 1 && e.key.charCodeAt(0) >= 32 && e.key.charCodeAt(0) < 127
      ? e.key.charCodeAt(0) : 0;
    if (!u && !ch) return false;
    if (!u && !down) return false;
    const caps = e.getModifierState && e.getModifierState('CapsLock');
    const num = e.getModifierState && e.getModifierState('NumLock');
    web.logKey(`press ${e.code} ${down ? 'down' : 'up'}`);
    web.keys.push((down ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.altKey ? 8 : 0) |
      (caps ? 16 : 0) | (num ? 32 : 0) | (u << 8) | ((u ? 0 : ch) << 16));
    if (web.wake) web.wake();
    return true;
  }
  function forPage(e) {
    const t = e.target;
    return t && (t.tagName === 'INPUT' || t.tagName === 'SELECT' || t.tagName === 'TEXTAREA');
  }
  window.addEventListener('keydown', (e) => {
    if (forPage(e) || web.ended !== null) return;
    if (e.code === 'F11' || (e.altKey && !e.ctrlKey && (e.code === 'Enter' || e.code === 'NumpadEnter'))) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (keyEvent(e, true) || ALT_USAGES.has(usage[e.code])) e.preventDefault();
  }, true);
  // Sound starts with the first key, still inside the key's event, but after the program
  // has taken the key and drawn its answer: the program runs when the listener above has
  // returned, and making the audio context takes the browser tens of milliseconds.
  window.addEventListener('keydown', startAudio);
  window.addEventListener('keyup', (e) => {
    if (forPage(e) || web.ended !== null) return;
    // Only Alt's release matters (it ends an Alt-keypad entry).
    if (ALT_USAGES.has(usage[e.code])) {
      keyEvent(e, false);
      e.preventDefault();
    }
  }, true);
  // A button that was clicked gives the focus back, so the next key goes to the program.
  document.addEventListener('click', (e) => {
    startAudio();
    if (e.target.tagName === 'BUTTON') canvas.focus();
  });
  // The window lost the focus: an Alt-keypad entry under way is dropped (event 0).
  window.addEventListener('blur', () => { web.keys.push(0); });

  // ---- the run
  function showEnd(statusCode, why) {
    web.ended = statusCode === undefined || statusCode === null ? -1 : statusCode;
    $('end-title').textContent = why ? 'The program stopped: ' + why
      : statusCode === 0 ? 'The program has ended.'
        : 'The program stopped with exit status ' + statusCode + '.';
    $('end-console').textContent = web.consoleText || '(The program wrote nothing to its console.)';
    $('end').hidden = false;
    if (web.audio) web.audio.gain.gain.value = 0;
  }

  // The run's end unwinds the program's last wait with Emscripten's ExitStatus: the end
  // itself, shown on the panel, not an error of the page.
  window.addEventListener('unhandledrejection', (e) => {
    if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
  });

  window.Module = {
    arguments: new URLSearchParams(location.search).getAll('arg'),
    web,
    preRun: [() => {
      FS.mkdir(DRIVE);
      FS.mount(IDBFS, {}, DRIVE);
      addRunDependency('drive-c');
      FS.syncfs(true, (err) => {
        if (err) status('Drive C: could not be read from this browser: ' + err);
        removeRunDependency('drive-c');
      });
    }],
    onRuntimeInitialized: () => { listWorkbooks(); canvas.focus(); },
    print: (text) => console.log(text),
    printErr: (text) => { console.warn(text); web.consoleText += text + '\n'; },
    onExit: (code) => showEnd(code),
    onAbort: (what) => showEnd(null, String(what)),
  };
  canvas.focus();
})();
