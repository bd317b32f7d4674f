// The window host: SDL2 video, keyboard and audio.
#pragma once
#include "pc/host_link.h"
#include "host/options.h"

#include <cstdint>
#include <memory>
#include <string>

namespace host {

// A window host, or nullptr with `error` set when no window can be opened.
std::unique_ptr<Host> make_sdl_host(const Options& options, std::string& error);

// What the window host did, for the benchmarks: frames presented, keystrokes stored, and
// the host time (now_us) of the last of each and of the first frame after a keystroke.
struct SdlHostStats {
    uint64_t presents = 0;
    uint64_t last_present_us = 0;
    uint64_t keystrokes = 0;
    uint64_t last_keystroke_us = 0;
    bool keystroke_unshown = false;            // no frame presented since the last keystroke
    uint64_t first_present_after_keystroke_us = 0;
};
const SdlHostStats& sdl_host_stats();
void sdl_host_stats_reset();

// The cursor blinks with a period of 16 frames of a 60 Hz display (3.75 Hz): on for the
// first 133 ms of each period, counted from the host's start. Returns the phase at
// `now_us` and sets `next_us` to the next change.
bool sdl_cursor_phase(uint64_t now_us, uint64_t& next_us);

} // namespace host
