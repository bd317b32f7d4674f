// A whole form at rest, in the first field's font.
#include "ui/edit_field.h"

#include "text/font.h"
#include "text/graphics_text.h"

namespace ui {

void disp_field_set(const Field* table) {
    if (table[0].width != fld_table_end) {
        text::SET_FONT(table[0].font);
        text::gfx_state().typing_pause = 0;
        if (text::FNT* font = text::current_font()) font->char_gap = 1;
    }
    for (int i = 0; table[i].width != fld_table_end; ++i) disp_normal_field(table[i]);
}

} // namespace ui
