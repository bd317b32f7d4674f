// Box records and the operations on them: in graphics mode outlining, filling, grabbing
// the pixels under a box and flashing it; in text mode recolouring, clearing, saving the
// cells under a box and flashing it. Boxes own nothing: what a grab or a save returns
// belongs to the caller, which puts it back and frees it.
#pragma once
#include <cstdint>

namespace display {
struct Picture;
struct CellRecord;
} // namespace display

namespace ui {

// A rectangle of the screen: pixels of the 320 x 200 screen in graphics mode, character
// cells of the 80 x 25 screen in text mode (x the column, y the row).
struct Box {
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
};
static_assert(sizeof(Box) == 8, "a box record is four 16-bit values");

// Graphics mode.
// The outline (x, y)-(x + width, y + height), width + 1 by height + 1 pixels: pattern
// FFFFh draws it in white, 0 erases it.
void box_frame(const Box& box, uint16_t pattern);
// The pixels under the box in graphics mode (scp_get); null in text mode.
display::Picture* box_grab(const Box& box);
// Fills (x, y)-(x + width - 1, y + height - 1).
void box_fill(const Box& box, int colour);
// Flashes the box `count` times: filled, `pause`, as before, `pause`.
void box_blink(const Box& box, int colour, int pause, int count);

// Text mode.
void box_recolour(const Box& box, uint8_t attribute);   // attributes only, characters stay
void box_clear(const Box& box, uint8_t attribute);      // spaces in the attribute
// Flashes the box `count` times: cleared in the attribute, `pause`, as before, `pause`.
void box_blink_text(const Box& box, uint8_t attribute, int pause, int count);
// The cells under the box (tcp_get); with `shadow`, 2 columns wider and 1 row taller, so
// that the drop shadow of panel_draw is covered too. Null after a library error.
display::CellRecord* box_save(const Box& box, int shadow);

// The programming faults of boxes and menus (a box that does not fit, a label too long,
// no memory for a menu item): the message on standard output, then exit status 0.
constexpr int box_fault_status = 0;
[[noreturn]] void box_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace ui
