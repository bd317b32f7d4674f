#include "fuzz_machine.h"

#include "base/keyboard.h"
#include "base/lib_error.h"
#include "base/sound.h"
#include "base/video.h"
#include "data/archive.h"
#include "data/resource.h"
#include "display/animation.h"
#include "display/cell_picture.h"
#include "display/screen_picture.h"
#include "text/box_command.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/edit_field.h"
#include "workbook/calculation.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace {

FuzzHost host;

// In memory where the host has a memory file system, so that writing each input and
// reading it back costs no disk.
std::filesystem::path make_drive() {
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(base) + "/nestplan-fuzz-XXXXXX";
        if (const char* made = ::mkdtemp(pattern.data())) return made;
    }
    std::perror("nestplan fuzz: no scratch directory for drive C");
    std::abort();
}

// Made at the first use and taken away with what is in it when the process ends.
struct Drive {
    std::filesystem::path dir = make_drive();
    ~Drive() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

} // namespace

const std::filesystem::path& drive_c() {
    static const Drive drive;
    return drive.dir;
}

void fresh_run(const char* name, const uint8_t* bytes, std::size_t size) {
    {
        std::ofstream out(drive_c() / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }
    host = FuzzHost{};
    pc::Config config;
    config.drives = {{'C', drive_c().string()}};
    config.current_drive = 'C';
    config.beam_per_read = true;
    pc::machine_attach_host(&host);
    pc::machine_reset(config);
    ui::keyboard_state_reset();
    display::lib_error_reset();
    display::sound_state_reset();
    display::video_state_reset();
    data::glib_reset();
    data::res_reset();
    display::scp_state_reset();
    display::tcp_state_reset();
    display::anim_state_reset();
    text::font_state_reset();
    text::text_state_reset();
    text::txt_state_reset();
    text::cmdproc_state_reset();
    text::box_command_reset();
    ui::edit_field_state_reset();
    workbook::workbook_file_reset();
    workbook::record_state_reset();
    workbook::calculation_reset();
}

void run_guarded(const std::function<void()>& body) {
    try {
        body();
    } catch (const pc::Exit&) {
    }
}

} // namespace fuzz
