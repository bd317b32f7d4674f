// The program entry in the browser: the page has mounted drive C: (kept in IndexedDB) and
// the packaged data set (which holds the console font) before it calls main; the
// arguments are the DOS command line.
#include "frame/program.h"
#include "host/console_font.h"
#include "host/web_host.h"
#include "pc/dos_fallback.h"
#include "pc/fpu.h"
#include "pc/machine.h"
#include "pc/printer.h"
#include "pc/video.h"

#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* drive_c = "/c";              // mounted by the page
constexpr const char* data_dir = "/data";          // packaged with the program
constexpr const char* print_pdf = "/print/nestplan.pdf";
constexpr int exit_cannot_start = 1;

void finish_run() {
    pc::printer_close();
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto font = host::console_font_default(data_dir, error);
    if (!font) {
        std::fprintf(stderr, "nestplan: %s\n", error.c_str());
        return exit_cannot_start;
    }
    if (::chdir(drive_c) != 0) {
        std::fprintf(stderr, "nestplan: no drive C: folder %s\n", drive_c);
        return exit_cannot_start;
    }
    ::mkdir("/print", 0777);

    const std::vector<std::string> dos_args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::unique_ptr<host::Host> h = host::make_web_host({drive_c, print_pdf});
    pc::fpu_set_fatal_cleanup(finish_run);
    int status = 0;
    try {
        pc::machine_attach_host(h.get());
        pc::Config machine;
        machine.printer = {pc::PrinterConfig::Kind::pdf, print_pdf};
        pc::machine_reset(machine);
        pc::dos::set_fallback_dir(data_dir);
        pc::video_set_font(*font);
        status = frame::program_main(dos_args);
    } catch (const pc::Exit& e) {
        status = e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nestplan: internal error: %s\n", e.what());
        status = exit_cannot_start;
    }
    finish_run();
    pc::fpu_set_fatal_cleanup(nullptr);
    pc::machine_attach_host(nullptr);
    // A main that has slept (Asyncify) returns to no one who ends the run: the page
    // learns of the end (its panel, the exit status) only through an explicit exit.
    emscripten_force_exit(status);
    return status;
}
