#include "frame/text_assets.h"

#include "data/resource.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"

namespace frame {

namespace {

// REGISTER_FNT of each name of font_list, in order, up to the empty entry: handles 0 to 3.
void register_fonts() {
    for (const char* name : font_list) {
        if (!name || !*name) break;
        text::REGISTER_FNT(name);
    }
}

// FNT_EJECT of the handles 0 .. font_list_length - 1.
void eject_fonts() {
    for (int handle = 0; handle < font_list_length; ++handle) text::FNT_EJECT(handle);
}

// The graphics text state's reset hook (text_state_reset), called when one is installed,
// and the text-mode text state's reset.
void reset_text_states() {
    if (const text::TextResetHook reset = text::text_reset_hook()) reset();
    text::txt_state_reset();
}

} // namespace

void load_text_assets() {
    register_fonts();
    data::use_res_file(main_resource_file);
    reset_text_states();
}

void unload_text_assets() {
    data::res_kill();
    eject_fonts();
}

} // namespace frame
