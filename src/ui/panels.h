// The text-mode panels in which the workbook and the sections show their text: half-block
// panels with a drop shadow (on the screen, or into a cell picture that is revealed later
// with an effect), framed boxes, and the scroll bar of the scroll view.
#pragma once
#include "ui/boxes.h"

#include <cstdint>

namespace display { struct CellRecord; }

namespace ui {

// Frame styles of text_box.
constexpr int frame_blank = 0, frame_single = 1, frame_double = 2, frame_solid = 3;

// A panel: solid side bars, half-block top and bottom edges and a blank inside, all in
// the attribute (3Fh is drawn as 30h, 5Fh as 50h); with `shadow`, a drop shadow 2 columns
// to the right and 1 row below.
void panel_draw(const Box& box, uint8_t attribute, int shadow);
// The screen under the panel (box_save with the same shadow flag) with the panel drawn
// into it instead of onto the screen; null after a library error.
display::CellRecord* panel_make(const Box& box, uint8_t attribute, int shadow);
// A framed box in one of the four styles. A box that reaches column 79 or row 24 is a
// programming fault: the program ends with the message.
void text_box(const Box& box, uint8_t attribute, int frame_style);
// The bar that the scroll view draws after each redraw, to the right of the view's buffer
// record `window` (its x, y and width): `rows` the viewport height, `position` the scroll
// row, `total` the largest scroll row. The bar has fixed attributes; `attribute` is unused.
void viewer_scroll_bar(const display::CellRecord* window, int rows, int position, int total, uint8_t attribute);

} // namespace ui
