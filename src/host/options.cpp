/*
 * Turns the command line into an Options value in one pass from left to right. Arguments for the
 * DOS program are kept in their order; host options are split at the first = and matched by name,
 * with small parsers for the values that need checking. Most of these only report success or
 * failure, and parse_options words the error, stops at the first bad argument and returns none of
 * what it had gathered. The choice between the two key sources and the adding of drive C: wait
 * until all arguments are read, so their order does not matter there. The check of the start
 * directory stands apart.
 */
#include "host/options.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <string_view>

namespace host {

namespace {

// The text is kept in step with the parsers by hand: the 1..640 for --memory, for instance, is
// checked by a separate pair of numbers in parse_options.
constexpr const char* help_text =
    "Usage: nestplan [HOST OPTIONS] [DOS ARGUMENTS]\n"
    "\n"
    "Arguments that do not begin with \"--\" go to the program as its DOS command line,\n"
    "in order (-V prints the version lines, -N<node> starts at a screen). A lone \"--\"\n"
    "ends the host options.\n"
    "\n"
    "Host:\n"
    "  --host=sdl|headless|terminal  sdl: a window (the default when a display is there\n"
    "                        and no key script is given); terminal: in the terminal\n"
    "                        (the default with no display when standard input and\n"
    "                        output are a terminal); headless: no window, virtual\n"
    "                        time, keys from a script\n"
    "  --keys=SCRIPT         keys for the headless host, e.g. --keys='space wait=500 2 enter'\n"
    "  --keys-file=PATH      the same, read from a file\n"
    "  --snap-dir=DIR        snaps (DIR/000.png and, in text modes, DIR/000.txt ...);\n"
    "                        only the last folder of DIR is made\n"
    "  --trace=PATH          the trace of the screen graph\n"
    "  --font=PATH           console font (PSF1 or PSF2, may be gzipped)\n"
    "  --data=DIR            the directory that holds the data files\n"
    "  --scale=N             window scale (0: fit); --fullscreen; --mute\n"
    "  --calc=PATH           print the calculation of a saved workbook as JSON and end\n"
    "  --report=PATH         write the printed report of a saved workbook to standard\n"
    "                        output, byte for byte as the printer gets it, and end\n"
    "Machine:\n"
    "  --adapter=vga|mcga|ega|ega-mono|cga|mda|hercules   (default vga)\n"
    "  --memory=KB           free conventional memory, 1..640 (default 600)\n"
    "  --drive=L=DIR[,ro]    drive L: shows DIR (default: C: is the current directory)\n"
    "  --printer=text:PATH|file:PATH|pdf:FILE|pipe:COMMAND|none   (default: the system's lp when\n"
    "                        CUPS has a default printer, else text:nestplan-print.txt;\n"
    "                        a headless run always the text file); where each\n"
    "                        print-out went is said on standard error and in the title\n"
    "  --fault=printer-offline|printer-paper|write-protect:L|dos-call:N:CODE\n"
    "                        dos-call: the N-th DOS call fails with CODE, one of\n"
    "                        not-found, access-denied, disk-full, write-protect,\n"
    "                        not-ready (the last two ask the critical-error box)\n"
    "  --start-in=documents  start in the documents directory (xdg-user-dir DOCUMENTS,\n"
    "                        else the home directory): it becomes drive C:\n"
    "  --help                this text\n"
    "  --version             the version lines (as -V prints them) and the package version\n"
    "\n"
    "Exit status: the program's own (0 normal end, 1 start-up or fatal error, 255 fault);\n"
    "1 also when the run cannot start (no console font, no window), 2 for a malformed\n"
    "host option or key script, 3 when a headless key script is used up.\n";

// Reads a decimal number from lo to hi, both included, and leaves out untouched on failure, so a
// default stays in place.
bool parse_int(std::string_view s, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // has to be compared too: "640k" would otherwise pass as 640. Empty text, a leading blank and
    // a leading + are errors of from_chars itself.
    if (ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Names match exactly, in lower case only; on no match out keeps its value.
bool parse_adapter(std::string_view v, pc::Adapter& out) {
    using pc::Adapter;
    constexpr std::pair<std::string_view, Adapter> names[] = {
        {"vga", Adapter::vga}, {"mcga", Adapter::mcga}, {"ega", Adapter::ega},
        {"ega-mono", Adapter::ega_mono}, {"cga", Adapter::cga}, {"mda", Adapter::mda},
        {"hercules", Adapter::hercules},
    };
    for (const auto& [name, adapter] : names)
        if (v == name) {
            out = adapter;
            return true;
        }
    return false;
}

// Gives the letter in upper case, or 0 when v is not exactly one letter from A to Z. Callers use
// the 0 as false, and the upper case lets d and D count as the same drive.
char drive_letter(std::string_view v) {
    if (v.size() != 1) return 0;
    char c = v[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return c >= 'A' && c <= 'Z' ? c : 0;
}

// L=DIR or L=DIR,ro
bool parse_drive(std::string_view v, pc::DriveMount& out, std::string& error) {
    // Only the first = separates, so the directory may hold more of them. For "d=/srv/a,ro" the
    // letter is D, the directory /srv/a and the mount read-only.
    const std::size_t eq = v.find('=');
    const char letter = eq == std::string_view::npos ? 0 : drive_letter(v.substr(0, eq));
    if (!letter) {
        error = "--drive wants LETTER=DIR, e.g. --drive=D=/home/me/floppy";
        return false;
    }
    std::string_view dir = v.substr(eq + 1);
    bool ro = false;
    // One ",ro" is taken off, so a directory whose own name ends that way needs it twice:
    // "/x,ro,ro" gives /x,ro, read-only.
    if (dir.ends_with(",ro")) {
        ro = true;
        dir.remove_suffix(3);
    }
    // Tested after the suffix is gone, so that "D=,ro" is refused as well as "D=".
    if (dir.empty()) {
        error = "--drive=" + std::string(1, letter) + "= names no directory";
        return false;
    }
    out = pc::DriveMount{letter, std::string(dir), ro};
    return true;
}

// Everything after the prefix is kept as it stands, further colons included, so a pipe command may
// contain them. A prefix with nothing after it is refused by the size tests, and out is then left
// unchanged.
bool parse_printer(std::string_view v, pc::PrinterConfig& out) {
    if (v == "none") {
        out = {pc::PrinterConfig::Kind::none, ""};
        return true;
    }
    if (v.starts_with("text:") && v.size() > 5) {
        out = {pc::PrinterConfig::Kind::text, std::string(v.substr(5))};
        return true;
    }
    if (v.starts_with("file:") && v.size() > 5) {
        out = {pc::PrinterConfig::Kind::file, std::string(v.substr(5))};
        return true;
    }
    if (v.starts_with("pdf:") && v.size() > 4) {
        out = {pc::PrinterConfig::Kind::pdf, std::string(v.substr(4))};
        return true;
    }
    if (v.starts_with("pipe:") && v.size() > 5) {
        out = {pc::PrinterConfig::Kind::pipe, std::string(v.substr(5))};
        return true;
    }
    return false;
}

// Expects N:CODE, as in "12:disk-full", which sets the call number 12 and its fault. Both fields
// are written only once number and code have been recognized, so a bad value leaves no half-set
// fault.
bool parse_call_fault(std::string_view v, pc::Faults& out) {
    constexpr std::pair<std::string_view, pc::CallFault> codes[] = {
        {"not-found", pc::CallFault::not_found}, {"access-denied", pc::CallFault::access_denied},
        {"disk-full", pc::CallFault::disk_full}, {"write-protect", pc::CallFault::write_protect},
        {"not-ready", pc::CallFault::not_ready},
    };
    const std::size_t colon = v.find(':');
    int n = 0;
    // The upper bound stays below the 2147483647 of a 32-bit int, and the lower bound of 1 makes
    // the later cast to unsigned harmless.
    if (colon == std::string_view::npos || !parse_int(v.substr(0, colon), 1, 2'000'000'000, n)) return false;
    for (const auto& [name, code] : codes)
        if (v.substr(colon + 1) == name) {
            out.dos_call = static_cast<uint32_t>(n);
            out.dos_call_fault = code;
            return true;
        }
    return false;
}

// Adds to the faults already set, so --fault can be repeated: the printer flags and protected
// drives gather. There is room for one failing DOS call, so a later dos-call replaces an earlier
// one.
bool parse_fault(std::string_view v, pc::Faults& out) {
    if (v.starts_with("dos-call:")) return parse_call_fault(v.substr(9), out);
    if (v == "printer-offline") out.printer_offline = true;
    else if (v == "printer-paper") out.printer_paper = true;
    else if (v.starts_with("write-protect:") && drive_letter(v.substr(14))) {
        const char letter = drive_letter(v.substr(14));
        // Each letter is kept once, so write-protect:a followed by write-protect:A leaves a single
        // A.
        if (out.write_protect.find(letter) == std::string::npos) out.write_protect.push_back(letter);
    } else {
        return false;
    }
    return true;
}

} // namespace

const char* options_help() { return help_text; }

// Returns the message for a start directory that cannot be used; nullopt means that no problem was
// found.
std::optional<std::string> start_dir_problem() {
    std::error_code ec;
    // The overload with an error code reports failure through ec instead of throwing. A path that
    // is too long is tested before other errors, as it may show up either as an error or as a long
    // result. PATH_MAX counts the closing zero byte, hence the >= and the PATH_MAX - 1 in the
    // message.
    const auto dir = std::filesystem::current_path(ec);
    // The C library may find a longer path than the system takes in one call; every
    // file of the drive would then be out of reach.
    if (ec == std::errc::filename_too_long || (!ec && dir.native().size() >= PATH_MAX))
        return "the start directory's path is too long for the system (more than " + std::to_string(PATH_MAX - 1) +
               " characters); start the program from a directory with a shorter path";
    if (ec) return "the start directory cannot be read (" + ec.message() + ")";
    return std::nullopt;
}

// A repeated option generally overrides the earlier one; faults add up and a repeated drive letter
// is an error. Asking for help or the version does not end the loop, so a bad argument after it
// still fails the parse.
std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    bool keys_text = false;
    bool drive_c = false;
    bool host_options_over = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A single dash is not enough for a host option, so -V goes to the DOS program. After a
        // lone -- even arguments such as --mute go there.
        if (host_options_over || !arg.starts_with("--")) {
            o.dos_args.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            host_options_over = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        // For --scale=2 the = is at index 7, so the name is the 5 characters from index 2. Without
        // an = the count is npos and the name runs to the end. A value may hold further = signs,
        // as --drive=D=/tmp needs.
        const std::string_view name = arg.substr(2, eq == std::string_view::npos ? eq : eq - 2);
        const bool has_value = eq != std::string_view::npos;
        const std::string_view value = has_value ? arg.substr(eq + 1) : std::string_view{};
        const std::string shown(arg);

        // Options that take no value.
        if (name == "fullscreen" || name == "mute" || name == "help" || name == "version") {
            // These are handled before the test for a missing value, which would otherwise refuse
            // them.
            if (has_value) {
                error = "--" + std::string(name) + " takes no value: " + shown;
                return std::nullopt;
            }
            if (name == "fullscreen") o.fullscreen = true;
            else if (name == "mute") o.mute = true;
            else if (name == "version") o.version = true;
            else o.help = true;
            continue;
        }
        if (!has_value) {
            error = "unknown option or missing value (--NAME=VALUE): " + shown;
            return std::nullopt;
        }
        // Options whose value may not be empty.
        if (value.empty() && name != "keys") {
            // --keys= is let through: it asks for an empty script, which differs from giving none.
            error = "empty value: " + shown;
            return std::nullopt;
        }
        bool ok = true;
        if (name == "host") {
            ok = value == "headless" || value == "sdl" || value == "terminal";
            // Stored before ok is tested, which does no harm because a bad value discards the
            // whole of o.
            o.host = value;
        } else if (name == "keys") {
            o.keys = value;
            // keys_given is set by both key options, so keys_text is needed to remember that this
            // one was used, even with an empty script.
            o.keys_given = keys_text = true;
        } else if (name == "keys-file") {
            o.keys_file = value;
            o.keys_given = true;
        } else if (name == "snap-dir") o.snap_dir = value;
        else if (name == "trace") o.trace_path = value;
        else if (name == "font") o.font_path = value;
        else if (name == "data") o.data_dir = value;
        else if (name == "calc") o.calc_path = value;
        else if (name == "report") o.report_path = value;
        else if (name == "start-in") {
            ok = value == "documents";
            o.start_in = value;
        }
        else if (name == "scale") ok = parse_int(value, 0, 16, o.scale);
        else if (name == "adapter") ok = parse_adapter(value, o.machine.adapter);
        else if (name == "memory") ok = parse_int(value, 1, 640, o.machine.memory_kb);
        else if (name == "printer") {
            ok = parse_printer(value, o.machine.printer);
            o.printer_given = true;
        }
        else if (name == "fault") ok = parse_fault(value, o.machine.faults);
        else if (name == "drive") {
            pc::DriveMount mount;
            // parse_drive words its own errors, so this returns at once instead of going through
            // the general message for bad values.
            if (!parse_drive(value, mount, error)) return std::nullopt;
            // The letters are already in upper case, so --drive=d=/a and --drive=D=/b collide
            // here.
            for (const pc::DriveMount& d : o.machine.drives)
                if (d.letter == mount.letter) {
                    error = "drive " + std::string(1, mount.letter) + ": is given twice";
                    return std::nullopt;
                }
            drive_c = drive_c || mount.letter == 'C';
            o.machine.drives.push_back(std::move(mount));
        } else {
            error = "unknown option: " + shown;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value: " + shown + " (see --help)";
            return std::nullopt;
        }
    }
    // An empty keys_file does mean that the option was absent, because an empty value for it was
    // refused in the loop.
    if (keys_text && !o.keys_file.empty()) {
        error = "give --keys or --keys-file, not both";
        return std::nullopt;
    }
    // Drives named on the command line replace the default set; C: stays the current
    // directory unless it is named too.
    if (!o.machine.drives.empty() && !drive_c) {
        std::error_code ec;
        const auto cwd = std::filesystem::current_path(ec);
        // C: goes to the front, before the named drives: with only --drive=D=/a the list becomes
        // C:, D:. If the current directory cannot be read, the list stays as given and this
        // reports no error.
        if (!ec) o.machine.drives.insert(o.machine.drives.begin(), pc::DriveMount{'C', cwd.string(), false});
    }
    return o;
}

} // namespace host
