/*
 * Settles which host a run gets by an ordered series of tests in which the first match wins,
 * working from its arguments alone, while a separate helper looks at the environment for a
 * display.
 */
#include "host/host_select.h"

#include <cstdlib>

namespace host {

HostChoice choose_host(const Options& options, bool window_host_built, bool display_present,
                       bool terminal_present) {
    if (!options.host.empty()) return {options.host, ""};
    if (options.keys_given) return {"headless", ""};   // a key script is for the headless host
    // The parameter hides the function of the same name here, so this tests the value passed in. A
    // build without a window host falls through to the terminal test even with a display.
    if (window_host_built && display_present) return {"sdl", ""};
    if (terminal_present) return {"terminal", ""};
    HostChoice choice{"headless", ""};
    if (!options.keys_given) {
        choice.notice = std::string("nestplan: ") +
                        (window_host_built ? "no display (DISPLAY and WAYLAND_DISPLAY are unset)"
                                           : "this build has no window host (SDL2 was not found)") +
                        ", so the run is headless with no keys and ends at the first key read.\n"
                        "  Choose a host: --host=sdl for a window, --host=terminal in a terminal, or --host=headless with "
                        "--keys=SCRIPT or --keys-file=PATH (see --help).\n";
    }
    return choice;
}

bool display_present() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

} // namespace host
