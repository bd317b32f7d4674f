#include "frame/program.h"

#include "base/console.h"
#include "base/video.h"
#include "data/resource.h"
#include "frame/command_line.h"
#include "frame/screen_graph.h"
#include "frame/startup.h"
#include "frame/text_assets.h"
#include "pc/dos.h"
#include "ui/navigation.h"
#include "workbook/start_anew_dialog.h"

namespace frame {

namespace {

constexpr int first_workbook_node = 35, last_workbook_node = 98;   // the workbook's screens

// The heap the program needs once it is loaded. DOS's free memory also holds the
// program's own image, which is why the message asks for 412K: what the heap can still
// obtain is the free memory less the image.
constexpr uint32_t memory_required = 197000;
constexpr uint32_t program_image = 412 * 1024 - memory_required;

uint32_t free_far_heap() {
    const uint32_t free = pc::dos::free_memory_bytes();
    return free > program_image ? free - program_image : 0;
}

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
    if (free_far_heap() < memory_required) {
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
    // Answers not saved are not thrown away by a topic of the overlay without a word.
    ui::set_nav_jump_check(workbook::confirm_workbook_jump);
    // A run started inside the workbook (-N) finds it as a run that came there through its
    // title screen would: the workbook's texts loaded and the screen in text mode, which
    // the screens that only add a box or a page to the one below take for granted.
    if (line.start_node >= first_workbook_node && line.start_node <= last_workbook_node) {
        data::use_res_file("calvo2.res");
        display::display_switch(0);
    }
    run_screen_graph(line.start_node);
    display::video_set_mode(0);
    unload_text_assets();
    return 0;
}

} // namespace frame
