// Text in fixed places, shared by the screens: the prompt line at the foot of the screen
// in both display modes, a framed graphics box, a resource node drawn into an off-screen
// picture and revealed with an effect, helpers for pictures and cell records, and a
// one-line editor with a scrolling window.
#pragma once
#include <cstdint>

namespace display {
struct Picture;
struct CellRecord;
} // namespace display

namespace ui {
struct Box;
}

namespace text {

// The set-up nodes the prompt lines run before the screen's own node.
constexpr const char* ui_line_setup_node = "ui_line_setup";
constexpr const char* setup_txt_ui_node = "setup_txt_ui";
constexpr uint16_t cyan_pattern = 0x5555;   // colour 1 in every pixel
// The rows of the graphics prompt line's frame and the top of its tab.
constexpr int gfx_prompt_top = 188, gfx_prompt_bottom = 199, gfx_tab_top = 177;

// The graphics prompt line: the set-up node, the frame (0, 188)-(319, 199) with the tab
// above it when `tab` is given, then `node`. The font, typing pause, colour, outline and
// effects flags and layout type come back afterwards; the pen and margins do not.
void ui_line_setup(const char* node, const ui::Box* tab = nullptr);
// The text-mode prompt line on row 24 (rows 23 and 24 with `two_rows` 1), cleared in
// `attribute`; the layout type, attribute and typing pause come back afterwards.
void setup_txt_ui(const char* node, uint8_t attribute, int two_rows);
// Spaces in `attribute` across row 24, or rows 23 and 24 with `two_rows` 1.
void txt_clear_bottom(uint8_t attribute, int two_rows);

// Two cyan outlines with black between and a white inside, four pixels in from the box.
void gfx_frame_box(const ui::Box& box);
// The picture at its own position with the effect: 1.
int picture_show(display::Picture* picture, int pace, int effect);
// Every stored data byte of the picture set to `value`.
void picture_fill(display::Picture* picture, uint8_t value);
// A new picture (x, y, width, height) filled with `fill` becomes the text target
// picture; the node's target layouts draw into it; it is shown with pace 50 and
// `effect`, then `pause`. The picture stays the text target and belongs to the caller.
display::Picture* node_into_picture(const char* node, int x, int y, int width, int height, uint8_t fill,
                                    int pause, int effect);

// In text mode a new cell record of the cells under the box; none in graphics mode.
display::CellRecord* box_cells_get(const ui::Box& box);
// After a vertical retrace, `rows` rows of `width` cells of the record from its cell
// (src_column, src_row) to the screen at (column, row). The block is cut to what the
// record holds and what the screen shows.
void cell_record_blit(const display::CellRecord* record, int column, int row, int width, int rows,
                      int src_column, int src_row);
// The BIOS cursor position of the active page.
void cursor_get(int& row, int& column);

// Bits of the two masks of new_edit_line: the first selects a key, the same bit of the
// second makes it end the edit.
enum EditLineKey : uint16_t {
    edit_printable = 1 << 0,   // characters 32..126; off: digits only (the numeric mode)
    edit_right = 1 << 1,
    edit_left = 1 << 2,
    edit_down = 1 << 3,
    edit_up = 1 << 4,
    edit_tab = 1 << 5,
    edit_backtab = 1 << 6,
    edit_enter = 1 << 7,
    edit_point = 1 << 8,       // "." in the numeric mode
};
constexpr int edit_line_fault_status = 255;

// Edits `text` (room for max_length + 1 bytes) in place at (row, column) in a window of
// view_width + 1 cells that scrolls with the cursor; returns the key that ended the
// edit. Trailing spaces are removed (the first character stays).
int new_edit_line(int row, int column, char* text, int view_width, int max_length, int attribute,
                  int attribute2, uint16_t keys, uint16_t ending);

} // namespace text
