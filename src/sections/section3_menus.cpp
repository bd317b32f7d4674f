/*
 * Draws section 3's two menus and hands both to one key loop, which returns the chosen letter, Esc
 * or an allowed global code. Each menu function paints its panel, text and prompt first, because
 * the loop itself just recolours cells and adds marks to what is already there. The seen flags
 * live in section 3's state, so the marks come back when a menu is drawn again.
 */
#include "sections/section3_menus.h"

#include "base/keyboard.h"
#include "display/cell_picture.h"
#include "sections/main_menu.h"
#include "sections/section3_screen.h"
#include "sections/section3_state.h"
#include "text/text_mode.h"
#include "ui/boxes.h"
#include "ui/navigation.h"
#include "ui/panels.h"

#include <array>
#include <cstdint>
#include <span>

namespace sections {

namespace {

constexpr int picture_pace = 20;

struct MenuRow {
    int16_t label_width;
    int16_t label_height;
};

// Both spans are indexed by topic, so seen needs at least as many entries as rows. It points into
// the section's state, where a choice written through it lasts.
struct LetteredMenu {
    std::span<const MenuRow> rows;
    int first_row;                // topic i stands on first_row + 2 * i
    std::span<int16_t> seen;
};

constexpr std::array<MenuRow, section3_topic_count> topic_rows = {{{16, 1}, {14, 1}, {32, 1}, {26, 1}, {54, 1}, {42, 1}}};
// The third label takes two rows: with first_row 8 it stands on rows 12 and 13.
constexpr std::array<MenuRow, section3_sub_topic_count> sub_topic_rows = {{{25, 1}, {5, 1}, {43, 2}}};

int row_of(const LetteredMenu& m, int topic) { return m.first_row + 2 * topic; }

// Changes just the colours of the letter and the label; the mark in column 5 lies outside both
// boxes and keeps its own.
void paint(const LetteredMenu& m, int topic, bool highlighted) {
    const MenuRow& r = m.rows[static_cast<std::size_t>(topic)];
    const auto row = static_cast<int16_t>(row_of(m, topic));
    ui::box_recolour({s3_letter_column, row, s3_letter_width, 1}, highlighted ? s3_highlight : s3_letter_plain);
    ui::box_recolour({s3_label_column, row, r.label_width, r.label_height}, highlighted ? s3_highlight : s3_panel);
}

void put_mark(const LetteredMenu& m, int topic) {
    text::txt_put_at(s3_mark_column, row_of(m, topic), s3_mark_attribute, s3_mark, 0, nullptr);
}

void choose(const LetteredMenu& m, int topic) {
    m.seen[static_cast<std::size_t>(topic)] = 1;
    put_mark(m, topic);
}

int lettered_menu(const LetteredMenu& m) {
    const int count = static_cast<int>(m.rows.size());
    for (int i = 0; i < count; ++i)
        if (m.seen[static_cast<std::size_t>(i)]) put_mark(m, i);
    int current = 0;
    paint(m, current, true);
    for (;;) {
        int key = s3_read();
        if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
        if (key >= 'A' && key < 'A' + count) {
            paint(m, current, false);
            current = key - 'A';
            choose(m, current);
            paint(m, current, true);
            s3_pause();
            return key;
        }
        switch (key) {
        case ui::key_enter:
            choose(m, current);
            s3_pause();
            return 'A' + current;
        case ui::key_up:
        case ui::key_down:
            paint(m, current, false);
            // Adding count - 1 steps up without going negative: with six topics, Up from 0 gives 5
            // % 6 = 5, and Down from 5 gives 6 % 6 = 0.
            current = (current + (key == ui::key_up ? count - 1 : 1)) % count;
            paint(m, current, true);
            break;
        case ui::key_esc:
            return key;
        case ui::nav_nothing:   // the overlay closed with nothing chosen
            break;
        default:
            if (s3_allowed_jump(key)) return key;
            ui::key_refuse();
            break;
        }
    }
}

} // namespace

int section3_menu(int) {
    s3_text_screen();
    main_menu_set_visited(section3_menu_item);
    display::CellRecordPtr picture(display::tcp_load("32base.tcp"));
    // Without the picture the menu still works, as the panel and its text are drawn separately.
    if (picture) display::tcp_disp(picture.get(), picture_pace, display::tcp_rows_down);
    ui::panel_draw(s3_main_panel, s3_panel, 1);
    s3_pause();
    s3_show("t3-1");
    picture.reset();
    s3_prompt("t3-2-ui");
    return lettered_menu({topic_rows, 7, section3_state().topics});
}

int section3_sub_menu(int) {
    s3_text_screen();   // already text after node 30 and the pages; a start at this node
    s3_clear_rows(3, 22, 79);
    ui::panel_draw(s3_main_panel, s3_panel, 1);
    s3_prompt("T3-5-3-UI", 1);
    s3_show("T3-6-4");
    return lettered_menu({sub_topic_rows, 8, section3_state().sub_topics});
}

} // namespace sections
