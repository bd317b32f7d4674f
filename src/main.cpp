// The program entry: splits the host options (--xxx) from the DOS command line, sets up
// the machine and the host, and runs the system.
#include "frame/program.h"
#include "host/console_font.h"
#include "host/headless.h"
#include "host/host_select.h"
#include "host/key_script.h"
#include "host/options.h"
#include "host/printer_default.h"
#include "host/snap.h"
#include "host/start_dir.h"
#include "host/terminal_host.h"
#include "pc/dos_fallback.h"
#include "pc/fpu.h"
#include "pc/machine.h"
#include "pc/printer.h"
#include "pc/video.h"
#include "workbook/calc_batch.h"
#include "workbook/report_batch.h"

#ifdef NESTPLAN_HAVE_SDL
#include "host/sdl_host.h"
#endif

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Exit status when the run cannot start: no font, no window, no such host.
constexpr int exit_cannot_start = 1;

// Writes the trace lines of any host to the --trace file; everything else goes through.
class TracingHost : public host::Host {
public:
    TracingHost(std::unique_ptr<host::Host> inner, std::ostream& out) : inner_(std::move(inner)), out_(out) {}
    uint64_t now_us() override { return inner_->now_us(); }
    void wait_until(uint64_t t) override { inner_->wait_until(t); }
    void wait_until_key(uint64_t t) override { inner_->wait_until_key(t); }
    void wait_key() override { inner_->wait_key(); }
    void idle(uint64_t until) override { inner_->idle(until); }
    void speaker(bool on, uint32_t hz) override { inner_->speaker(on, hz); }
    void retrace() override { inner_->retrace(); }
    void console_out(std::string_view bytes) override { inner_->console_out(bytes); }
    void trace(std::string_view line) override {
        out_ << line << '\n';
        inner_->trace(line);
    }

private:
    std::unique_ptr<host::Host> inner_;
    std::ostream& out_;
};

// What a run ends with, whichever way it ends: on a trapped floating-point fault the
// program ends from the fault handler, so these are reached through pointers.
struct RunEnd {
    host::SnapWriter* snaps = nullptr;
    std::ofstream* trace = nullptr;
};
RunEnd run_end;

void finish_run() {
    if (run_end.snaps) run_end.snaps->final_snap();
    pc::printer_close();
    if (run_end.trace && run_end.trace->is_open()) run_end.trace->flush();
    std::fflush(stdout);
}

int usage_error(const std::string& message) {
    std::fprintf(stderr, "nestplan: %s\nTry 'nestplan --help'.\n", message.c_str());
    return host::exit_bad_option;
}

// --version: the program's own version lines, as -V prints them (and as -V, subject to
// the memory check), then the version of the package they came in.
int print_version(const host::Options& options) {
    host::HeadlessHooks hooks;
    host::HeadlessHost h({}, std::move(hooks));
    int status = 0;
    try {
        pc::machine_attach_host(&h);
        pc::machine_reset(options.machine);
        status = frame::program_main({"-V"});
    } catch (const pc::Exit& e) {
        status = e.status;
    }
    pc::machine_attach_host(nullptr);
    if (status == 0) std::printf("nestplan %s\n", NESTPLAN_PACKAGE_VERSION);
    std::fflush(stdout);
    return status;
}

#ifdef NESTPLAN_HAVE_SDL
constexpr bool window_host_built = true;
#else
constexpr bool window_host_built = false;
#endif

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto parsed = host::parse_options(argc, argv, error);
    if (!parsed) return usage_error(error);
    if (!parsed->start_in.empty()) {
        // Drive C: and every relative path of the options are then that directory's: the
        // options are read again from there.
        if (host::enter_start_directory(parsed->start_in, error)) parsed = host::parse_options(argc, argv, error);
        else std::fprintf(stderr, "nestplan: %s; starting in the current directory\n", error.c_str());
        if (!parsed) return usage_error(error);
    }
    const host::Options& options = *parsed;
    if (options.help) {
        std::fputs(host::options_help(), stdout);
        return 0;
    }
    if (options.version) return print_version(options);
    if (!options.calc_path.empty()) return workbook::calc_batch(options.calc_path);
    if (!options.report_path.empty()) return workbook::report_batch(options.report_path);

    // Drive C: is the start directory unless --drive names another.
    const bool c_named = std::any_of(options.machine.drives.begin(), options.machine.drives.end(),
                                     [](const pc::DriveMount& d) { return d.letter == 'C'; });
    if (!c_named) {
        if (const auto problem = host::start_dir_problem()) {
            std::fprintf(stderr, "nestplan: %s\n", problem->c_str());
            return exit_cannot_start;
        }
    }

    const host::HostChoice choice = host::choose_host(options, window_host_built, host::display_present(),
                                                           host::terminal_present());
    std::vector<host::ScriptToken> script;
    if (choice.kind == "headless") {
        std::string text = options.keys;
        if (!options.keys_file.empty()) {
            auto file_text = host::read_key_script_file(options.keys_file, error);
            if (!file_text) return usage_error(error);
            text = std::move(*file_text);
        }
        auto tokens = host::parse_key_script(text, error);
        if (!tokens) return usage_error("key script: " + error);
        script = std::move(*tokens);
    } else if (options.keys_given) {
        return usage_error("a key script needs --host=headless");
    }

    const std::string data_dir = pc::dos::choose_data_dir(options.data_dir, NESTPLAN_BUILD_DATA_DIR);
    const auto font = options.font_path.empty() ? host::console_font_default(data_dir, error)
                                                : host::console_font_load(options.font_path, error);
    if (!font) {
        std::fprintf(stderr, "nestplan: %s\n", error.c_str());
        return exit_cannot_start;
    }

    std::ofstream trace_file;
    if (!options.trace_path.empty()) {
        trace_file.open(options.trace_path, std::ios::binary | std::ios::trunc);
        if (!trace_file) {
            std::fprintf(stderr, "nestplan: cannot write the trace %s\n", options.trace_path.c_str());
            return exit_cannot_start;
        }
    }

    if (!options.snap_dir.empty() && !host::snap_dir_prepare(options.snap_dir, error)) {
        std::fprintf(stderr, "nestplan: %s\n", error.c_str());
        return exit_cannot_start;
    }
    host::SnapWriter snaps(options.snap_dir);
    std::unique_ptr<host::Host> h;
    if (choice.kind == "headless") {
        host::HeadlessHooks hooks;
        hooks.snap = [&snaps] { snaps.snap(); };
        // The note on choosing a host matters only to a run that ends for want of keys;
        // one that reads none (-V, the memory check) prints only its own output.
        hooks.script_end = [&snaps, notice = choice.notice] {
            if (!notice.empty()) std::fputs(notice.c_str(), stderr);
            snaps.final_snap();
        };
        h = std::make_unique<host::HeadlessHost>(std::move(script), std::move(hooks));
    } else if (choice.kind == "sdl") {
#ifdef NESTPLAN_HAVE_SDL
        h = host::make_sdl_host(options, error);
        if (!h) {
            std::fprintf(stderr, "nestplan: no window: %s\n  (--host=headless runs without one)\n", error.c_str());
            return exit_cannot_start;
        }
#else
        std::fprintf(stderr, "nestplan: this build has no window host (SDL2 was not found when it was built)\n");
        return exit_cannot_start;
#endif
    } else {
        h = host::make_terminal_host(options, error);
        if (!h) {
            std::fprintf(stderr, "nestplan: no terminal: %s\n  (--host=headless runs without one)\n", error.c_str());
            return exit_cannot_start;
        }
    }
    if (trace_file.is_open()) h = std::make_unique<TracingHost>(std::move(h), trace_file);

    run_end = RunEnd{&snaps, &trace_file};
    pc::fpu_set_fatal_cleanup(finish_run);
    int status = 0;
    try {
        pc::machine_attach_host(h.get());
        pc::Config machine = options.machine;
        if (!options.printer_given) machine.printer = host::default_printer(choice.kind == "headless");
        pc::machine_reset(machine);
        // The data set: loose files in the start directory win, then the data directory.
        pc::dos::set_fallback_dir(data_dir);
        pc::video_set_font(*font);
        status = frame::program_main(options.dos_args);
    } catch (const pc::Exit& e) {
        status = e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nestplan: internal error: %s\n", e.what());
        status = exit_cannot_start;
    }
    finish_run();
    pc::fpu_set_fatal_cleanup(nullptr);
    run_end = RunEnd{};
    pc::machine_attach_host(nullptr);
    if (trace_file.is_open() && !trace_file) {
        std::fprintf(stderr, "nestplan: the trace %s could not be written\n", options.trace_path.c_str());
        return 1;
    }
    return status;
}
