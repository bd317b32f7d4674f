// Which host a run gets, from the options and the environment.
#pragma once
#include "host/options.h"

#include <string>

namespace host {

struct HostChoice {
    std::string kind;      // "headless", "sdl" or "terminal"
    std::string notice;    // a note for standard error when the choice may surprise; empty: none
};

// --host when given; else headless when a key script is given; else the window host when
// one is built and a display is there (DISPLAY or WAYLAND_DISPLAY set); else the terminal
// host when standard input and output are a terminal; else headless. A headless run that
// nobody asked for and that has no key script says how to choose a host when it ends at
// the first key read.
HostChoice choose_host(const Options& options, bool window_host_built, bool display_present,
                       bool terminal_present = false);

// DISPLAY or WAYLAND_DISPLAY is set and not empty.
bool display_present();

} // namespace host
