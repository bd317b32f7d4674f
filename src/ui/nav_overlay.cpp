/*
 * Draws the navigation overlay on the graphics screen and takes it down again. nav_overlay saves
 * the area and the text settings, draws the icon bar and hands control to nav_section_keys, which
 * calls back to move the highlight or to open a section's list through nav_topics; that runs
 * nav_topic_keys in the same way. The key loops decide what happens, and the functions here only
 * draw it. Each level puts back what it covered before it returns.
 */
#include "ui/nav_overlay.h"

#include "base/keyboard.h"
#include "display/screen_picture.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_windows.h"
#include "ui/navigation.h"

#include <cstdio>
#include <utility>

namespace ui {

namespace {

constexpr uint16_t outline_on = 0xFFFF, outline_off = 0;
constexpr int description_fill = 3;
constexpr int base_pace = 30, base_effect = 1;    // the base slides in from the left
constexpr int icon_pace = 10, icon_effect = 20;
constexpr Box prompt_strip = {0, 188, 320, 12};   // the prompt line at the foot of the screen

// The text settings that the overlay's nodes change and that come back when it closes.
struct KeptText {
    int font;
    text::GfxTextState state;
};

KeptText keep_text() { return {text::current_font_handle(), text::gfx_state()}; }

// Only the font and these five settings get their old values back; other members of the state keep
// what the nodes left in them. A negative font handle is not selected.
void restore_text(const KeptText& kept) {
    if (kept.font >= 0) text::SET_FONT(kept.font);
    text::GfxTextState& g = text::gfx_state();
    g.typing_pause = kept.state.typing_pause;
    g.colour = kept.state.colour;
    g.outline = kept.state.outline;
    g.effects = kept.state.effects;
    g.layout_type = kept.state.layout_type;
}

void show_numbered(const char* pattern, int a, int b = 0) {
    char name[40];
    std::snprintf(name, sizeof name, pattern, a, b);
    text::show_node(name);
}

// Puts a grabbed area back where it came from and frees it.
void put_back(display::PicturePtr picture) {
    if (picture) display::scp_disp(picture.get(), 0, 0, 0, 0, 0);
}

void describe(int section) {
    box_fill(nav_description, description_fill);
    text::show_node("nav-setup-menu");
    show_numbered("nav-menu-%d", section);
}

// Node names count sections from 1 but topics from 0, so section 2, topic 3 is "nav-section3-3".
// The colour is set after the setup node, so that a colour set by that node cannot replace it.
void show_topic(int section, int topic, int colour) {
    text::show_node("nav-section-menu");
    text::gfx_state().colour = static_cast<uint16_t>(colour);
    show_numbered("nav-section%d-%d", section + 1, topic);
}

} // namespace

int nav_overlay() {
    const KeptText kept = keep_text();

    display::PicturePtr base(display::scp_load("navbase.scl"));
    // Grabbed before the first drawing, or closing would put part of the overlay back on the
    // screen.
    display::PicturePtr under(box_grab(nav_area));
    text::gfx_frame_box(nav_area);
    if (base) {
        display::scp_disp(base.get(), 0, base_pace, 0, 0, base_effect);
        base.reset();
    }
    display::scp_show("navicon.scl", icon_pace, icon_effect);

    int current = 0;
    box_frame(nav_icon_frame(current), outline_on);
    text::show_node("navigate_ui");
    describe(current);

    // `current` follows the counter inside nav_section_keys; both start at 0. The old frame goes
    // off before the new one comes on, so moving to the section already current, as '1' does at
    // the start, still ends with it lit.
    const auto move_to = [&current](int section) {
        box_frame(nav_icon_frame(current), outline_off);
        current = section;
        box_frame(nav_icon_frame(current), outline_on);
        describe(current);
    };

    const int result = nav_section_keys(move_to, [](int section) {
        return nav_topics(section, nav_topic_counts[static_cast<std::size_t>(section)], nav_first_codes);
    });

    put_back(std::move(under));
    restore_text(kept);
    return result;
}

int nav_topics(int section, int count, const std::array<int, nav_section_count>& first_codes) {
    // A count of 0 must not reach nav_topic_keys, which takes remainders by it.
    if (section < 0 || section >= nav_section_count || count <= 0) return nav_nothing;
    // Both areas are grabbed before anything is drawn. They share pixel rows 188 and 189, and as
    // both copies hold the original pixels there, they can go back in either order.
    display::PicturePtr under(box_grab(nav_popup));
    // The list's prompt line sits below the popup; it goes back with the popup.
    display::PicturePtr under_prompt(box_grab(prompt_strip));
    text::gfx_frame_box(nav_popup);

    if (const display::PicturePtr icons{display::scp_load("navicon.scl")}) {
        // The picture carries its own position, so the row is overwritten in the loaded copy to
        // place the icons inside the popup.
        icons->header.set_word(display::scp_off_y, nav_popup_icon_row);
        display::scp_disp(icons.get(), 0, icon_pace, 0, 0, icon_effect);
    }

    text::show_node("nav-section-menu");
    show_numbered("nav-section%d-header", section + 1);
    for (int t = 0; t < count; ++t) show_numbered("nav-section%d-%d", section + 1, t);
    // The prompt frame is drawn over what is there: the screen's own prompt goes first.
    box_fill(prompt_strip, 0);
    text::ui_line_setup("navigate_section_ui");

    int current = 0;
    show_topic(section, current, nav_topic_colour_on);
    text::show_node("nav-section-menu");

    const auto move_to = [&](int topic) {
        show_topic(section, current, nav_topic_colour_off);
        current = topic;
        show_topic(section, current, nav_topic_colour_on);
        text::show_node("nav-section-menu");
    };

    const int result = nav_topic_keys(first_codes[static_cast<std::size_t>(section)], count, move_to);

    put_back(std::move(under));
    put_back(std::move(under_prompt));
    return result;
}

} // namespace ui
