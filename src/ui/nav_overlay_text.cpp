/*
 * Draws the navigation overlay on the text screen, saving and restoring character cells.
 * nav_overlay_text puts up the panel and leaves the keys to nav_section_keys, whose callbacks
 * recolour the icons, rewrite the description and open nav_topics_text for a chosen section. The
 * bar is taken off the screen before that list opens and put back afterwards, also when a topic
 * was chosen. The list's code passes unchanged to the caller.
 */
#include "ui/nav_overlay.h"

#include "base/keyboard.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/navigation.h"
#include "ui/panels.h"

#include <cstdio>
#include <utility>

namespace ui {

namespace {

constexpr int shadow_on = 1;
constexpr int base_pace = 10, base_effect = display::tcp_columns_right;
// Rows of the description when the base picture, which ends it, cannot be read.
constexpr int fallback_description_rows = 4;

// The text settings that the overlay's nodes change and that come back when it closes.
struct KeptText {
    uint16_t layout_type;
    uint8_t attribute;
    uint16_t typing_pause;
};

// The layout comes from the graphics text state even in text mode, while the attribute and the
// typing pause come from the text state; restore_text has to write each back to the same place.
KeptText keep_text() {
    return {text::gfx_state().layout_type, text::txt_state().attribute, text::txt_state().typing_pause};
}

void restore_text(const KeptText& kept) {
    text::gfx_state().layout_type = kept.layout_type;
    text::txt_state().attribute = kept.attribute;
    text::txt_state().typing_pause = kept.typing_pause;
}

void show_numbered(const char* pattern, int a, int b = 0) {
    char name[48];
    std::snprintf(name, sizeof name, pattern, a, b);
    text::show_node(name);
}

// Puts saved cells back where they came from and frees them.
void put_back(display::CellRecordPtr cells) {
    if (cells) display::tcp_disp(cells.get(), 0, 0);
}

// The attribute is set between the two nodes: after the setup node, which could otherwise replace
// it, and before the topic that is to be drawn in it.
void show_topic(int section, int topic, uint8_t attribute) {
    text::show_node("nav-text-section-menu");
    text::txt_state().attribute = attribute;
    show_numbered("nav-text-section%d-%d", section + 1, topic);
}

} // namespace

int nav_overlay_text() {
    const KeptText kept = keep_text();

    display::CellRecordPtr base(display::tcp_load("navbase.tcl"));
    // Saved before panel_draw and with the same shadow flag, because the shadow falls outside the
    // panel: two columns to its right and one row below.
    display::CellRecordPtr under(box_save(nav_text_panel, shadow_on));
    panel_draw(nav_text_panel, nav_panel_attribute, shadow_on);
    display::tcp_show("navicon.tcl", 0, display::tcp_plain);
    // The description runs from row 15 down to the row where the base picture begins; a picture at
    // row 19 would give 19 - 15 = 4 rows. The height is taken here because `base` is released
    // below.
    const int description_rows = base ? base->y() - nav_text_description_y : fallback_description_rows;
    const Box description = {nav_text_description_x, nav_text_description_y, nav_text_description_width,
                             static_cast<int16_t>(description_rows)};
    if (base) {
        display::tcp_disp(base.get(), base_pace, base_effect);
        base.reset();
    }

    int current = 0;
    box_recolour(nav_text_icon(current), nav_icon_on);
    text::show_node("navigate_text_ui");
    const auto describe = [&description](int section) {
        box_clear(description, nav_panel_attribute);
        text::show_node("nav-text-setup-menu");
        // The graphics overlay shows these same description nodes, so a change to them appears in
        // both modes.
        show_numbered("nav-menu-%d", section);
    };
    describe(current);

    const auto move_to = [&](int section) {
        box_recolour(nav_text_icon(current), nav_icon_off);
        current = section;
        box_recolour(nav_text_icon(current), nav_icon_on);
        describe(current);
    };

    const int result = nav_section_keys(move_to, [&](int section) {
        // The topic list stands over the screen below, not over the section bar.
        display::CellRecordPtr bar(box_save(nav_text_panel, shadow_on));
        // `under` is shown here but not given up, since the next section opened and the close need
        // it again. nav_topics_text then saves and restores a screen without the bar.
        if (under) display::tcp_disp(under.get(), 0, display::tcp_plain);
        const int r = nav_topics_text(section, nav_topic_counts[static_cast<std::size_t>(section)], nav_first_codes);
        put_back(std::move(bar));
        return r;
    });

    restore_text(kept);
    put_back(std::move(under));
    return result;
}

int nav_topics_text(int section, int count, const std::array<int, nav_section_count>& first_codes) {
    // The checks come before first_codes is indexed and before any cells are drawn, so a refused
    // call leaves the screen as it was.
    if (section < 0 || section >= nav_section_count || count <= 0) return nav_nothing;
    display::CellRecordPtr under(box_save(nav_text_popup, shadow_on));
    panel_draw(nav_text_popup, nav_panel_attribute, shadow_on);

    if (const display::CellRecordPtr icons{display::tcp_load("navicon.tcl")}) {
        // The column moves relative to the picture's own place, while the row is set outright to
        // 11, one below the popup's top row.
        icons->header.set_x(icons->x() + nav_text_popup_icon_shift);
        icons->header.set_y(nav_text_popup_icon_row);
        display::tcp_disp(icons.get(), 0, display::tcp_plain);
    }

    text::show_node("nav-text-section-menu");
    show_numbered("nav-text-section%d-header", section + 1);
    for (int t = 0; t < count; ++t) show_numbered("nav-text-section%d-%d", section + 1, t);
    text::show_node("navigate_text_section_ui");

    // Topic 0 is written a second time to highlight it, because nav_topic_keys starts there
    // without calling `move`.
    int current = 0;
    show_topic(section, current, nav_topic_on);

    const auto move_to = [&](int topic) {
        show_topic(section, current, nav_topic_off);
        current = topic;
        show_topic(section, current, nav_topic_on);
    };

    // Section 2 starts at code 203, so its seven topics give 203 to 209.
    const int result = nav_topic_keys(first_codes[static_cast<std::size_t>(section)], count, move_to);

    put_back(std::move(under));
    return result;
}

} // namespace ui
