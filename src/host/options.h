// The host options (everything that begins with "--") and the DOS command line that is
// left over, in order. A lone "--" ends the host options: what follows it goes to DOS
// as it stands.
#pragma once
#include "pc/machine.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

// Exit status of a run whose host options are malformed.
constexpr int exit_bad_option = 2;

struct Options {
    std::string host;                 // "headless", "sdl", "terminal"; empty: choose
    std::string keys;                 // --keys=SCRIPT
    bool keys_given = false;          // --keys or --keys-file was given (an empty script counts)
    std::string keys_file;            // --keys-file=PATH
    std::string snap_dir;             // --snap-dir=DIR
    std::string trace_path;           // --trace=PATH
    std::string font_path;            // --font=PATH (console font, PSF)
    std::string data_dir;             // --data=DIR
    std::string calc_path;            // --calc=PATH
    std::string report_path;          // --report=PATH
    bool printer_given = false;       // --printer was given
    int scale = 0;                    // --scale=N (0: fit the window)
    bool fullscreen = false;          // --fullscreen
    bool mute = false;                // --mute
    bool help = false;                // --help
    bool version = false;             // --version
    std::string start_in;             // --start-in=documents; empty: the current directory
    pc::Config machine;               // --adapter, --memory, --drive, --printer, --fault
    std::vector<std::string> dos_args; // everything else, unchanged and in order
};

// Parses argv[1..]; on a malformed option returns nullopt and sets `error`. Drive C: is
// the host's current directory unless --drive=C=DIR names another.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

// Why the start directory cannot be drive C: (its path is longer than the system takes,
// or it cannot be read), or nothing when it can. Asked only when C: is the start
// directory.
std::optional<std::string> start_dir_problem();

// The text of --help.
const char* options_help();

} // namespace host
