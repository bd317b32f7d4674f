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

#include <iterator>
#include <memory>

namespace fuzz {

namespace {

FuzzHost host;

// Drive C: files in memory, so that handing each input to the machine costs a copy,
// not a file written and read back through the host.
const std::shared_ptr<pc::MemoryFiles> drive = std::make_shared<pc::MemoryFiles>();

} // namespace

void fresh_run(const char* name, const uint8_t* bytes, std::size_t size) {
    // What the last input wrote goes; the input's own file keeps its buffer.
    for (auto it = drive->files.begin(); it != drive->files.end();)
        it = it->first == name ? std::next(it) : drive->files.erase(it);
    drive->put(name, bytes, size);
    host = FuzzHost{};
    pc::Config config;
    config.drives = {{'C', drive}};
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
