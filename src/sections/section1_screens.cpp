/*
 * Gathers the drawing and key steps that the section's screens have in common. A screen enters
 * graphics, draws its pictures, nodes and prompt line, calls key_loop_start, then passes the keys
 * it has no use for to leaves_with. Nothing is remembered here between calls: pictures loaded or
 * grabbed here are freed before the function returns, and text settings changed for a prompt are
 * put back.
 */
#include "sections/section1_screens.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/primitives.h"
#include "display/screen_picture.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_windows.h"
#include "ui/navigation.h"

#include <cstdio>

namespace sections::section1 {

namespace {

constexpr int graphics_mode = 1;
constexpr int wipe_pause = 2;
constexpr int first_global = 193, last_global = 215;
// The prompt line's frame and its tab, as the shared prompt routine draws them.
constexpr int prompt_top = text::gfx_prompt_top, prompt_bottom = text::gfx_prompt_bottom, tab_top = text::gfx_tab_top;
constexpr int screen_right = 319, screen_bottom = 199;

} // namespace

void enter_graphics() {
    if (display::video_state().display_mode == graphics_mode) display::graphics_wipe(0, wipe_pause);
    display::display_switch(graphics_mode);
}

void show_picture(const char* name, int pace, int effect) {
    const display::PicturePtr picture(display::scp_load(name));
    show_loaded(picture.get(), pace, effect);
}

// Only borrows the picture; the caller goes on owning it.
void show_loaded(display::Picture* picture, int pace, int effect) {
    if (picture) text::picture_show(picture, pace, effect);
}

void show_numbered(const char* pattern, int number) {
    char name[24];
    std::snprintf(name, sizeof name, pattern, number);
    text::show_node(name);
}

void clear(int x1, int y1, int x2, int y2) { display::rect_fill(0, x1, y1, x2, y2); }
// The corners are inclusive, hence the - 1: x 53 with width 19 clears columns 53 to 71.
void clear(const ui::Box& box) { clear(box.x, box.y, box.x + box.width - 1, box.y + box.height - 1); }

// As text::ui_line_setup, with the other set-up node: what that node changes of the font,
// pause, colours, flags and layout comes back afterwards.
void ui_line_close(const char* node, const ui::Box* tab) {
    // This has to be a copy, not a reference, because the nodes shown below change the live state.
    const text::GfxTextState kept = text::gfx_state();
    const int kept_font = text::current_font_handle();

    text::show_node("ui_line_close_setup");
    if (tab) display::rect_draw(text::cyan_pattern, tab->x, tab_top, tab->x + tab->width - 1, prompt_top);
    display::rect_draw(text::cyan_pattern, 0, prompt_top, screen_right, prompt_bottom);
    text::show_node(node);

    // A negative handle means there is no font to return to. The fields follow the font, so they
    // end at their kept values even if the switch touches them.
    if (kept_font >= 0) text::SET_FONT(kept_font);
    text::GfxTextState& g = text::gfx_state();
    g.typing_pause = kept.typing_pause;
    g.colour = kept.colour;
    g.outline = kept.outline;
    g.effects = kept.effects;
    g.layout_type = kept.layout_type;
}

void f3_help(const ui::Box& help, const ui::Box& saved, const char* node) {
    // Both areas are grabbed before anything is drawn. Where they overlap they hold the same
    // pixels, so the order of putting them back does not matter.
    display::PicturePtr under_help(ui::box_grab(help));
    display::PicturePtr under_foot(ui::box_grab(saved));
    clear(0, saved.y, screen_right, screen_bottom);
    text::gfx_frame_box(help);
    text::show_node(node);
    text::ui_line_setup("F3_ui");
    // Other keys are dropped without a sound.
    while (ui::key_read() != ui::key_space) {
    }
    for (display::PicturePtr* p : {&under_help, &under_foot}) {
        if (!*p) continue;
        text::picture_show(p->get(), 0, 0);
        p->reset();
    }
}

void key_loop_start() { ui::key_flush(); }

bool leaves_with(int key) {
    // Both tests must hold: a code of 193 to 215 outside the allowed set is refused like any other
    // key.
    if (key >= first_global && key <= last_global && ui::key_set_has(key)) return true;
    if (key != ui::nav_nothing) ui::key_refuse();
    return false;
}

} // namespace sections::section1
