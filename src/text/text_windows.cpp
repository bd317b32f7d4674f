/*
 * Prepares the prompt areas of the graphics and text screens, frames boxes, renders nodes into
 * pictures and copies character cells between records and the screen. The two setup routines keep
 * parts of the shared text states, show nodes that may change them, and then put those parts back.
 * A node picture is allocated, made the text target, filled, drawn into and displayed, in that
 * order, before the caller receives it. The cell routines clip or refuse what does not fit.
 */
#include "text/text_windows.h"

#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"

#include "display/cell_picture.h"
#include "display/primitives.h"
#include "display/screen_picture.h"
#include "base/video.h"
#include "pc/bios.h"
#include "pc/memory.h"
#include "ui/boxes.h"
#include "base/keyboard.h"

#include <algorithm>
#include <cstring>

namespace text {

namespace {

constexpr int prompt_top = gfx_prompt_top, prompt_bottom = gfx_prompt_bottom, tab_top = gfx_tab_top;
constexpr int screen_right = 319;
constexpr int text_rows = 25, text_columns = 80;
constexpr int node_picture_pace = 50;

} // namespace

void ui_line_setup(const char* node, const ui::Box* tab) {
    // This has to be a copy: gfx_state returns a reference, which would follow any change the
    // nodes make.
    const GfxTextState kept = gfx_state();
    const int kept_font = current_font_handle();

    show_node(ui_line_setup_node);
    // The tab and the prompt area are drawn between the two nodes, so the output of the second
    // lies on top of them.
    if (tab) display::rect_draw(cyan_pattern, tab->x, tab_top, tab->x + tab->width - 1, prompt_top);
    display::rect_draw(cyan_pattern, 0, prompt_top, screen_right, prompt_bottom);
    show_node(node);

    // A negative handle means there is no font to select again. The font comes before the fields,
    // so that anything SET_FONT does to them is overwritten by the kept values.
    if (kept_font >= 0) SET_FONT(kept_font);
    GfxTextState& g = gfx_state();
    // Only these fields come back; the pen, the margins and the marks stay as the nodes left them.
    g.typing_pause = kept.typing_pause;
    g.colour = kept.colour;
    g.outline = kept.outline;
    g.effects = kept.effects;
    g.layout_type = kept.layout_type;
}

void setup_txt_ui(const char* node, uint8_t attribute, int two_rows) {
    const uint16_t kept_layout = gfx_state().layout_type;
    const uint8_t kept_attribute = txt_state().attribute;
    const uint16_t kept_pause = txt_state().typing_pause;

    // The rows are cleared before the nodes are shown, or their text would be wiped.
    txt_clear_bottom(attribute, two_rows);
    show_node(setup_txt_ui_node);
    show_node(node);

    gfx_state().layout_type = kept_layout;
    txt_state().attribute = kept_attribute;
    txt_state().typing_pause = kept_pause;
}

void txt_clear_bottom(uint8_t attribute, int two_rows) {
    // Only the value 1 selects two rows, 23 and 24; anything else clears row 24 alone.
    if (two_rows == 1)
        display::cell_fill(0, text_rows - 2, text_columns, 2, ' ', attribute);
    else
        display::cell_fill(0, text_rows - 1, text_columns, 1, ' ', attribute);
}

void gfx_frame_box(const ui::Box& box) {
    // The corners are inclusive, so x 10 and width 20 give x2 = 29. Each rectangle below lies one
    // pixel further in, which leaves 14 to 25 for the fill; a side shorter than 9 would turn its
    // corners round.
    const int x1 = box.x, y1 = box.y, x2 = box.x + box.width - 1, y2 = box.y + box.height - 1;
    display::rect_draw(cyan_pattern, x1, y1, x2, y2);
    display::rect_draw(0, x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    display::rect_draw(cyan_pattern, x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    display::rect_draw(0, x1 + 3, y1 + 3, x2 - 3, y2 - 3);
    display::rect_fill(3, x1 + 4, y1 + 4, x2 - 4, y2 - 4);
}

int picture_show(display::Picture* picture, int pace, int effect) {
    display::scp_disp(picture, 0, pace, 0, 0, effect);
    return 1;
}

void picture_fill(display::Picture* picture, uint8_t value) {
    if (!picture || !picture->data) return;
    // The smaller of the two sizes is used, so a header that claims more than was allocated cannot
    // push the fill past the buffer.
    const std::size_t n = std::min<std::size_t>(picture->header.length(), picture->data_size);
    std::memset(picture->data.get(), value, n);
}

display::Picture* node_into_picture(const char* node, int x, int y, int width, int height, uint8_t fill,
                                    int pause, int effect) {
    // Owned here until it is handed over, so that a fatal exit on the way frees it.
    display::PicturePtr picture(display::scp_make(x, y, width, height));
    // Set before the null test, so a failed allocation does not leave an earlier picture as the
    // target. The target is not put back here on return, which matters to a caller that frees the
    // picture.
    set_text_target_picture(picture.get());
    if (!picture) return nullptr;   // reported by scp_make
    picture_fill(picture.get(), fill);
    show_node(node);
    picture_show(picture.get(), node_picture_pace, effect);
    ui::key_pause(pause);
    // Ownership passes to the caller, who must free the picture.
    return picture.release();
}

display::CellRecord* box_cells_get(const ui::Box& box) {
    if (display::video_state().display_mode != 0) return nullptr;
    return display::tcp_get(box.x, box.y, box.width, box.height);
}

void cell_record_blit(const display::CellRecord* record, int column, int row, int width, int rows,
                      int src_column, int src_row) {
    display::retrace_wait();
    if (!record || !record->cells() || src_column < 0 || src_row < 0 || column < 0 || row < 0) return;
    const int record_width = record->width();
    // Only cells the record holds, onto cells the screen has.
    width = std::min({width, record_width - src_column, text_columns - column});
    // Clipping in figures: 20 columns wanted at column 70 become 10, and 5 rows wanted at row 23
    // become 2.
    rows = std::min({rows, record->height() - src_row, text_rows - row});
    // The byte just past the last source cell. For 3 rows of 4 cells from row 2, column 1 of a
    // record 10 wide it is (4 * 10 + 1 + 4) * 2 = 90. With no rows left the sum may wrap, so the
    // width and row tests below come first.
    const std::size_t needed =
        (static_cast<std::size_t>(src_row + rows - 1) * record_width + src_column + width) * 2;
    if (width <= 0 || rows <= 0 || needed > record->cells_size) return;
    // Rows are copied singly because the source steps by the record's full width, not by the width
    // copied.
    for (int r = 0; r < rows; ++r) {
        const uint8_t* from = record->cells() + (static_cast<std::size_t>(src_row + r) * record_width + src_column) * 2;
        // cell_restore reads past a two-byte prefix; every source row has one in front of it
        // (the record's own prefix for the first cell).
        display::cell_restore(column, row + r, width, 1, from - display::tcp_prefix);
    }
}

// Asks the BIOS for the hardware cursor (interrupt 10h, function 03h), which is separate from the
// pen in txt_state.
void cursor_get(int& row, int& column) {
    pc::Regs r;
    r.ah(0x03);
    r.bh(pc::peek(0x40, 0x62));   // the active page
    pc::int86(0x10, r);
    row = r.dh();
    column = r.dl();
}

} // namespace text
