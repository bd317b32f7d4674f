/*
 * Turns box records into calls on the display layer: the graphics functions read a box as pixels,
 * the text functions as cells. The two flashing functions copy what lies under the box once, then
 * alternate the solid box with that copy, pausing after each. Copies from box_grab and box_save go
 * to the caller instead.
 */
#include "ui/boxes.h"

#include "display/cell_picture.h"
#include "display/primitives.h"
#include "display/screen_picture.h"
#include "base/video.h"
#include "base/console.h"
#include "pc/machine.h"
#include "base/keyboard.h"

#include <cstdarg>

namespace ui {

namespace {
constexpr int graphics_mode = 1, text_mode = 0;
}

void box_fatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    frame::console_vprintf(format, args);
    va_end(args);
    pc::machine_exit(box_fault_status);
}

void box_frame(const Box& box, uint16_t pattern) {
    display::rect_draw(pattern, box.x, box.y, box.x + box.width, box.y + box.height);
}

display::Picture* box_grab(const Box& box) {
    if (display::video_get_mode() != graphics_mode) return nullptr;
    return display::scp_get(box.x, box.y, box.width, box.height);
}

void box_fill(const Box& box, int colour) {
    // Both corners are inclusive, hence the - 1: x 10 with width 20 fills columns 10 to 29, while
    // box_frame draws its right edge at 30. A fill therefore covers the frame's left and top lines
    // but leaves the right and bottom ones.
    display::rect_fill(colour, box.x, box.y, box.x + box.width - 1, box.y + box.height - 1);
}

void box_blink(const Box& box, int colour, int pause, int count) {
    const display::PicturePtr grab(box_grab(box));
    for (int i = 0; i < count; ++i) {
        box_fill(box, colour);
        key_pause(pause);
        // Without a grab (no memory) the box cannot be put back; it stays filled.
        if (grab) display::scp_disp(grab.get(), 0, 0, 0, 0, 0);
        key_pause(pause);
    }
}

void box_recolour(const Box& box, uint8_t attribute) {
    display::cell_fill_attr(box.x, box.y, box.width, box.height, attribute);
}

void box_clear(const Box& box, uint8_t attribute) {
    display::cell_fill(box.x, box.y, box.width, box.height, ' ', attribute);
}

void box_blink_text(const Box& box, uint8_t attribute, int pause, int count) {
    // Outside text mode there is no copy, so the box stays cleared after the first flash.
    const display::CellRecordPtr saved(
        display::video_get_mode() == text_mode ? display::tcp_get(box.x, box.y, box.width, box.height) : nullptr);
    for (int i = 0; i < count; ++i) {
        box_clear(box, attribute);
        key_pause(pause);
        display::tcp_disp(saved.get(), 0, 0);   // a null record draws nothing
        key_pause(pause);
    }
}

display::CellRecord* box_save(const Box& box, int shadow) {
    const int extra_columns = shadow ? 2 : 0, extra_rows = shadow ? 1 : 0;
    return display::tcp_get(box.x, box.y, box.width + extra_columns, box.height + extra_rows);
}

} // namespace ui
