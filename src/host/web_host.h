// The browser host: the program compiled to WebAssembly on a page of ours. Frames go to
// the page's canvas, the page's key events become BIOS keystrokes through the window
// host's US key table, the speaker is a square wave of Web Audio, and drive C: is a
// folder that the page keeps in the browser's IndexedDB.
//
// The program is a DOS program that waits in loops; its waits run on the machine's own
// clock and give the browser its turn (through Asyncify) only when the program waits
// for a key or its clock has run a frame ahead of real time, so its timing stays real
// and the tab stays responsive.
#pragma once
#include "pc/host_link.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct WebPaths {
    std::string drive_c;     // the folder of drive C:, kept in the browser
    std::string print_pdf;   // the PDF the printer writes; offered after each print-out
};

std::unique_ptr<Host> make_web_host(const WebPaths& paths);

// The text cursor's blink, as in the window host: a period of 16 frames of a 60 Hz
// display, on for the first half. The phase at `now_us`; `next_us` is the next change.
bool web_cursor_phase(uint64_t now_us, uint64_t& next_us);

} // namespace host
