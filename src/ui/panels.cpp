/*
 * Draws framed panels, plain text boxes and a scroll bar out of text-mode character cells.
 * draw_panel holds the one panel layout and writes through a small cell target: ScreenCells sends
 * cells to the screen and PictureCells puts them into a saved picture, so panel_draw and
 * panel_make share one look. Both targets take screen coordinates. text_box and viewer_scroll_bar
 * write straight to the screen.
 */
#include "ui/panels.h"

#include "display/cell_picture.h"
#include "base/video.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace ui {

namespace {

constexpr uint8_t upper_half = 223, lower_half = 220, full_block = 219;
constexpr uint8_t shadow_row_attribute = 0x91;

// Two bright-background attributes that panels show with the plain background instead.
constexpr uint8_t panel_attribute(uint8_t a) {
    if (a == 0x3F) return 0x30;
    if (a == 0x5F) return 0x50;
    return a;
}
constexpr uint8_t swap_nibbles(uint8_t a) { return static_cast<uint8_t>((a << 4) | (a >> 4)); }
static_assert(panel_attribute(0x3F) == 0x30 && swap_nibbles(0x1E) == 0xE1);

// Where the panel goes: the text screen, or the cells of a picture (clipped to it).
struct ScreenCells {
    void run(int row, int column, uint8_t character, uint8_t attribute, int count) const {
        display::cell_put(character, attribute, row, column, count);
    }
    void shade(int row, int column, int count) const { display::cell_shade(row, column, count); }
};

struct PictureCells {
    display::CellRecord& picture;

    bool inside(int row, int column) const {
        return row >= picture.y() && row < picture.y() + picture.height() && column >= picture.x() &&
               column < picture.x() + picture.width();
    }
    void run(int row, int column, uint8_t character, uint8_t attribute, int count) const {
        for (int i = 0; i < count; ++i) {
            if (!inside(row, column + i)) continue;
            // Cells lie row by row as pairs of character and attribute. In a picture 60 cells wide
            // that starts at column 12, row 14, the cell at column 13, row 15 is at (1 * 60 + 1) *
            // 2 = 122.
            uint8_t* cell = picture.cells() +
                            ((row - picture.y()) * picture.width() + (column + i - picture.x())) * 2;
            cell[0] = character;
            cell[1] = attribute;
        }
    }
    void shade(int row, int column, int count) const {
        for (int i = 0; i < count; ++i)
            if (inside(row, column + i))
                display::window_shade(row - picture.y(), column + i - picture.x(), 1, picture.cells(),
                                      picture.width());
    }
};

// The box has to be at least two cells wide and high, since the inner runs are w - 2 long and the
// top and bottom edges need a row each.
template <class Cells>
void draw_panel(const Cells& cells, const Box& box, uint8_t attribute, int shadow) {
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    const uint8_t a = panel_attribute(attribute);
    // For 0xF0 this is 0x0F: the old foreground becomes the background, so the sides match the
    // half-block edges drawn in `a`.
    const uint8_t bar = swap_nibbles(a);   // a space in it shows a bar of a's foreground
    for (int row = y; row < y + h; ++row) {
        cells.run(row, x, ' ', bar, 1);
        cells.run(row, x + w - 1, ' ', bar, 1);
    }
    cells.run(y, x + 1, upper_half, a, w - 2);
    cells.run(y + h - 1, x + 1, lower_half, a, w - 2);
    for (int row = y + 1; row <= y + h - 2; ++row) cells.run(row, x + 1, ' ', a, w - 2);
    if (!shadow) return;
    // The side shadow starts one row down and the bottom one two columns in, and both end at
    // column x + w + 1. For a box at column 12 with width 58, the side covers columns 70 and 71
    // and the bottom row 14 to 71.
    for (int row = y + 1; row <= y + h - 1; ++row) cells.shade(row, x + w, 2);
    cells.run(y + h, x + 2, upper_half, shadow_row_attribute, w);
}

struct FrameStyle {
    uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
// The index is the `frame_style` given to text_box, and each row fills the members of FrameStyle
// in their declared order, so neither order can change alone.
constexpr std::array<FrameStyle, 4> frame_styles = {{
    {' ', ' ', ' ', ' ', ' ', ' '},
    {218, 191, 192, 217, 196, 179},
    {201, 187, 200, 188, 205, 186},
    {219, 219, 219, 219, 219, 219},
}};

// One row of a box: first, width - 2 middles, last, written as one string.
void box_row(int row, int column, int width, uint8_t first, uint8_t middle, uint8_t last, uint8_t attribute) {
    std::string line(1, static_cast<char>(first));
    // A width below 2 still writes both end characters.
    line.append(static_cast<std::size_t>(std::max(width - 2, 0)), static_cast<char>(middle));
    line += static_cast<char>(last);
    display::cell_write(line.c_str(), attribute, row, column);
}

} // namespace

void panel_draw(const Box& box, uint8_t attribute, int shadow) {
    draw_panel(ScreenCells{}, box, attribute, shadow);
}

display::CellRecord* panel_make(const Box& box, uint8_t attribute, int shadow) {
    // The picture starts as a copy of the screen under the box, so the shadow shades real contents
    // while the screen itself stays unchanged. The caller owns the result, which may be null or
    // have no cells.
    display::CellRecord* picture = box_save(box, shadow);
    if (!picture || !picture->cells()) return picture;
    draw_panel(PictureCells{*picture}, box, attribute, shadow);
    return picture;
}

void text_box(const Box& box, uint8_t attribute, int frame_style) {
    // Touching the edge is refused too: x + width may be at most 79 and y + height at most 24,
    // which keeps column 79 and row 24 free.
    if (box.x + box.width >= 80) box_fatal("\nError: Box width too big.");
    if (box.y + box.height >= 25) box_fatal("\nError: Box heigth too big.");
    // A style outside the four draws blank, like style 0.
    const FrameStyle& f = frame_styles[frame_style >= 0 && frame_style < 4 ? frame_style : 0];
    const int x = box.x, y = box.y, w = box.width, h = box.height;
    box_row(y, x, w, f.top_left, f.horizontal, f.top_right, attribute);
    for (int row = y + 1; row <= y + h - 2; ++row) box_row(row, x, w, f.vertical, ' ', f.vertical, attribute);
    box_row(y + h - 1, x, w, f.bottom_left, f.horizontal, f.bottom_right, attribute);
}

void viewer_scroll_bar(const display::CellRecord* window, int rows, int position, int total, uint8_t) {
    if (!window) return;
    constexpr uint8_t track = 0x70, arrow = 0x8F, thumb = 0xD5;
    // The bar takes the window's last three columns. Its half-block caps lie one row above and one
    // row below the `rows` rows, so the window needs a free row on either side.
    const int c = window->x() + window->width() - 3, y = window->y(), h = rows;
    display::cell_put(upper_half, track, y - 1, c, 3);
    display::cell_put(' ', track, y, c, 3);
    display::cell_put(30, arrow, y, c + 1, 1);
    // The thumb has h - 2 rows to move over, offsets 0 to h - 3. With h = 21, position 50 of 100
    // gives 18 * 50 / 100 = 9, and a position equal to `total` reaches the last of them.
    // Multiplying first keeps the fraction that dividing first would lose.
    const int32_t thumb_row = total > 0 ? int32_t{h - 3} * position / total : 0;
    for (int row = y + 1; row <= y + h - 2; ++row) {
        display::cell_put(' ', track, row, c, 1);
        display::cell_put(full_block, track, row, c + 1, 1);
        display::cell_put(' ', track, row, c + 2, 1);
        if (row - (y + 1) == thumb_row) display::cell_put(lower_half, thumb, row, c + 1, 1);
    }
    display::cell_put(' ', track, y + h - 1, c, 1);
    display::cell_put(full_block, track, y + h - 1, c + 1, 1);
    display::cell_put(' ', track, y + h - 1, c + 2, 1);
    display::cell_put(31, arrow, y + h - 1, c + 1, 1);
    display::cell_put(lower_half, track, y + h, c, 3);
}

} // namespace ui
