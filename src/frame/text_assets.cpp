#include "frame/text_assets.h"

#include "data/resource.h"

namespace frame {

namespace {

// Once the font table exists: REGISTER_FNT of each name of font_list, in order, up to
// the empty entry. Until then no font is registered.
void register_fonts() {}

// Once the font table exists: FNT_EJECT of the handles 0 .. font_list_length - 1.
void eject_fonts() {}

// The graphics text state's reset hook (text_state_reset), called when one is installed,
// and the text-mode text state's reset (txt_state_reset), once those states exist.
void reset_text_states() {}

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
