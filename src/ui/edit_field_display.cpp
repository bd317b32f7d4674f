// Fields on the text screen: the cells of a field and a field at rest.
#include "ui/edit_field.h"

#include "base/video.h"
#include "ui/edit_field_fatal.h"

namespace ui {

void fld_draw(int row, int column, const char* text, int first, int last, int cursor, int attribute) {
    if (display::video_get_mode() > 0)
        field_fatal("Fatal error in function fld_draw() -- only works for CGA, EGA, VGA and text mode\n");
    for (int i = first; i <= last; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        display::cell_put(c ? c : ' ', static_cast<uint8_t>(attribute), row, column + i, 1);
    }
    display::cursor_move(row, column + cursor);
}

void disp_normal_field(const Field& f) {
    // Zeroed past the value: the rest of the width shows blank.
    std::vector<char> text = field_text_alloc(f.width, "fatal memory error detected in 'disp_normal_field'\n");
    var_to_buf(f, text.data());
    fld_draw(f.row, f.column, text.data(), 0, f.width - 1, 0, f.normal_attr);
}

} // namespace ui
