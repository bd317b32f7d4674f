// The box that the resource texts draw with the box commands: one record of position,
// size and three colours, and box_draw, which the box-draw hook calls with a style.
#pragma once
#include <cstddef>
#include <cstdint>

namespace text {

// The box-command record, seven 16-bit values in this order. Colours are used modulo 4.
struct BoxCommand {
    int16_t x = 3;
    int16_t y = 3;
    int16_t width = 100;
    int16_t height = 100;
    int16_t fill = 170;
    int16_t frame = 255;
    int16_t shadow = 0;
};
static_assert(sizeof(BoxCommand) == 14);
static_assert(offsetof(BoxCommand, width) == 4 && offsetof(BoxCommand, shadow) == 12);

// Box styles: framed with a drop shadow, framed without one; any other number fills only.
constexpr int box_style_shadowed = 1;
constexpr int box_style_framed = 2;

// The one record.
BoxCommand& box_command();

// The record the box commands write: start-up installs box_command(); while none is
// installed the box commands change nothing.
void set_box_record(BoxCommand* record);
BoxCommand* box_record();

// The box-draw hook that CBOX calls; start-up installs box_draw.
using BoxDrawHook = int (*)(int style);
void set_box_draw_hook(BoxDrawHook hook);
BoxDrawHook box_draw_hook();

// Draws the box record in `style`: 0, or -1 (nothing drawn) outside graphics display mode 1.
int box_draw(int style);

// Record back to its start values, no record pointer, no hook (tests).
void box_command_reset();

} // namespace text
