// The host options (everything that begins with "--") and the DOS command line that is
// left over, in order.
#pragma once
#include "pc/machine.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
    std::string host;                 // "headless", "sdl", "terminal"; empty: choose
    std::string keys;                 // --keys=SCRIPT
    std::string keys_file;            // --keys-file=PATH
    std::string snap_dir;             // --snap-dir=DIR
    std::string trace_path;           // --trace=PATH
    std::string font_path;            // --font=PATH (console font, PSF)
    std::string data_dir;             // --data=DIR
    std::string calc_path;            // --calc=PATH
    int scale = 0;                    // --scale=N (0: fit the window)
    bool fullscreen = false;          // --fullscreen
    bool mute = false;                // --mute
    pc::Config machine;               // --adapter, --memory, --drive, --printer, --fault
    std::vector<std::string> dos_args; // everything else, unchanged and in order
};

// Parses argv[1..]; on a malformed option returns nullopt and sets `error`.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

} // namespace host
