// The scrolling text view: a text node rendered once into a cell buffer and shown through
// a window of the text screen, scrolled with the arrow keys and PgUp / PgDn.
#pragma once
#include <cstdint>

namespace display { struct CellRecord; }

namespace ui {

// The columns of a view's buffer that its window shows: the buffer's width less a margin,
// and less the scroll bar's columns when the view has one. Text wraps at this width.
constexpr int scroll_margin_columns = 2, scroll_bar_columns = 3;
constexpr int scroll_shown_width(int buffer_width, bool bar) {
    return buffer_width - scroll_margin_columns - (bar ? scroll_bar_columns : 0);
}

// Called once after the buffer is built.
using ScrollPrepare = void (*)(display::CellRecord* buffer);
// Called after every redraw with the buffer, the window height, the first row shown, the
// largest scroll row and the bar attribute (the screens pass viewer_scroll_bar).
using ScrollBar = void (*)(const display::CellRecord* buffer, int rows, int position,
                           int total, uint8_t attribute);

// The view at column x, row y, w x h cells, in `attribute`; a buffer of bh rows (0: h) and
// bw columns (0: w, Left and Right only sound); the help line from `help_node` in
// `help_attribute` on rows 23 and 24 (help_rows 1) or row 24 alone (0). Returns the key
// that ended the view.
int scroll_view(int x, int y, int w, int h, uint8_t attribute, int bh, int bw,
                const char* help_node, uint8_t help_attribute, const char* text_node,
                ScrollPrepare prepare, ScrollBar bar, uint8_t bar_attribute, int help_rows);
// The same, but only the allowed keys arrive and any key but the scrolling ones ends it.
int scroll_view_any(int x, int y, int w, int h, uint8_t attribute, int bh, int bw,
                    const char* help_node, uint8_t help_attribute, const char* text_node,
                    ScrollPrepare prepare, ScrollBar bar, uint8_t bar_attribute,
                    int help_rows);
// One stepped view at a time: mode -1 starts it (returns 0), -2 closes it (returns -2),
// any other mode is a key applied to it (returns 0). Only the start uses the arguments.
int scroll_view_step(int x, int y, int w, int h, uint8_t attribute, int bh, int bw,
                     const char* help_node, uint8_t help_attribute, const char* text_node,
                     ScrollPrepare prepare, ScrollBar bar, uint8_t bar_attribute,
                     int help_rows, int mode);
// Frees a stepped view that was never closed, without touching the screen (tests).
void scroll_view_state_reset();

} // namespace ui
