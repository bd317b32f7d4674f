/*
 * Gives the dialogs their common screen work: saving and restoring the cells under a box, painting
 * the prompt rows, and running a text node within a box. A node runs in the one global text state,
 * so that state is copied before the box's margins are set and written back afterwards.
 */
#include "workbook/dialog_screen.h"

#include "base/video.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "text/text_windows.h"

namespace workbook {

SavedArea::SavedArea(const ui::Box& box) : cells_(ui::box_save(box, 0)) {}

// Areas that overlap must be destroyed in the reverse order of their saving, or older cells are
// drawn over newer ones.
SavedArea::~SavedArea() {
    display::tcp_disp(cells_, 0, 0);   // a null record (a failed save) draws nothing
    display::tcp_kill(cells_);
}

void prompt_reset() {
    display::cell_fill(0, 23, 80, 1, ' ', background_attribute);
    text::txt_clear_bottom(prompt_attribute, 0);
}

void prompt_set(const char* node) { text::setup_txt_ui(node, prompt_attribute, 0); }

// Changes the global state and restores nothing. A box at x 20 with width 38 gets margins 22 and
// 56.
void node_in_box_state(const ui::Box& box, int first_row, uint8_t attribute) {
    text::TextModeState& t = text::txt_state();
    t.left_margin = static_cast<int16_t>(box.x + 2);
    t.right_margin = static_cast<int16_t>(box.x + box.width - 2);
    t.column = t.left_margin;
    t.row = static_cast<int16_t>(box.y + first_row);
    t.attribute = attribute;
    t.typing_pause = 0;
    t.flags = 0;
    t.line_gap = 0;
    t.char_gap = 0;
    t.indent_column = 0;
    text::gfx_state().layout_type = text::layout_paragraph;
}

void node_in_box(const char* node, const ui::Box& box, int first_row, uint8_t attribute) {
    const text::TextModeState kept = text::txt_state();
    // The layout type lives in the graphics state, outside the copy above, so it is kept
    // separately.
    const uint16_t kept_layout = text::gfx_state().layout_type;
    node_in_box_state(box, first_row, attribute);
    text::show_node(node);
    text::gfx_state().layout_type = kept_layout;
    text::txt_state() = kept;
}

} // namespace workbook
