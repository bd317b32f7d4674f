#include "frame/program.h"

#include "display/video.h"
#include "frame/command_line.h"
#include "frame/console.h"
#include "frame/screen_graph.h"
#include "frame/startup.h"
#include "frame/text_assets.h"
#include "pc/dos.h"

namespace frame {

namespace {

// The heap the program needs once it is loaded; the message speaks of what DOS must
// offer before the program is loaded, image included.
constexpr uint32_t memory_required = 197000;

void print_memory_lines() {
    console_write("Sorry.  This program requires more memory.\n");
    console_write("You should have 412K DOS application memory available\n");
    console_write("before running this program.");
}

void print_version_lines() {
    console_write("Calvora Nestplan for PCs\n");
    console_write("A tutorial and workbook for retirement planning.\n");
    console_write("Copyright (c) 1992 Calvora.  All rights reserved.\n");
    console_write("February 27, 1992  Version F 2.0            \n");
}

} // namespace

int program_main(const std::vector<std::string>& args) {
    if (pc::dos::free_memory_bytes() < memory_required) {
        print_memory_lines();
        return 1;
    }
    const CommandLine line = parse_command_line(args);
    if (line.version) {
        print_version_lines();
        return 0;
    }
    init_system(archive_file_name);
    load_text_assets();
    run_screen_graph(line.start_node);
    display::video_set_mode(0);
    unload_text_assets();
    return 0;
}

} // namespace frame
