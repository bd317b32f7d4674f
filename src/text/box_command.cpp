/*
 * Keeps the record of a box to draw, and draws it in display mode 1. An installed record takes
 * precedence over the built-in one. In other modes box_draw returns -1 and draws nothing.
 */
#include "text/box_command.h"

#include "display/primitives.h"
#include "base/video.h"

namespace text {

namespace {

struct BoxCommandOwner {
    BoxCommand record;
    BoxCommand* installed = nullptr;
    BoxDrawHook hook = nullptr;
};
BoxCommandOwner state;

} // namespace

BoxCommand& box_command() { return state.record; }

void set_box_record(BoxCommand* record) { state.installed = record; }
BoxCommand* box_record() { return state.installed; }

void set_box_draw_hook(BoxDrawHook hook) { state.hook = hook; }
BoxDrawHook box_draw_hook() { return state.hook; }

int box_draw(int style) {
    if (display::video_state().display_mode != 1) return -1;
    // The box the commands fill; the record itself before start-up has installed it.
    const BoxCommand& b = state.installed ? *state.installed : state.record;
    const int x = b.x, y = b.y, w = b.width, h = b.height;
    const int fill = b.fill & 3, frame = b.frame & 3, shadow = b.shadow & 3;
    // Corners are inclusive and the shadow goes first, so the box covers most of it. With x = 10
    // and w = 20 the shadow spans 13 to 32, the fill 10 to 29 and the frame 11 to 28.
    if (style == box_style_shadowed) display::rect_fill(shadow, x + 3, y + 3, x + w + 2, y + h + 2);
    display::rect_fill(fill, x, y, x + w - 1, y + h - 1);
    if (style == box_style_shadowed || style == box_style_framed)
        display::rect_draw(display::solid_pattern(frame), x + 1, y + 1, x + w - 2, y + h - 2);
    return 0;
}

void box_command_reset() { state = BoxCommandOwner{}; }

} // namespace text
