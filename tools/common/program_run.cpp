/*
 * Runs a callback inside a newly reset machine and program: the host is attached first, the
 * machine and the program's states are reset, and after the callback the data, font and error
 * states are released before the host is detached.
 */
#include "common/program_run.h"

#include "base/lib_error.h"
#include "base/video.h"
#include "data/archive.h"
#include "data/resource.h"
#include "pc/machine.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"

namespace tools {

bool with_fresh_program(const std::filesystem::path& data_dir, QuietHost& host, const std::function<void()>& f) {
    pc::Config config;
    config.drives = {{'C', data_dir.string(), true}};
    pc::machine_attach_host(&host);
    pc::machine_reset(config);
    data::glib_reset();
    data::res_reset();
    display::lib_error_reset();
    display::video_state_reset();
    text::font_state_reset();
    text::cmdproc_state_reset();
    text::gfx_state() = text::GfxTextState{};
    text::txt_state_reset();
    bool ended = false;
    try {
        f();
    } catch (const pc::Exit&) {
        // Catching the exit here lets the release below run for both endings.
        ended = true;
    }
    data::res_reset();
    data::glib_reset();
    text::font_state_reset();
    display::lib_error_reset();
    pc::machine_attach_host(nullptr);
    return !ended;
}

}  // namespace tools
