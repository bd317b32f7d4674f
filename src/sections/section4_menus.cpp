/*
 * Runs section 4's two menus through one loop that moves a highlight and returns the chosen
 * letter, Esc or an allowed global code. The screen is built in layers: panel, subhead, items,
 * optional text and marks; a copy of those cells is then taken before an item is highlighted. Each
 * move puts the copy back and shows one item again in the highlight colour. On leaving, the prompt
 * rows and the panel are blanked.
 */
#include "sections/section4_menus.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section4_pages.h"
#include "sections/section4_state.h"
#include "sections/section_charts.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/navigation.h"
#include "ui/panels.h"

#include <array>
#include <cstdint>
#include <string>

namespace sections {

namespace {


constexpr int item_count = section4_topic_count;
constexpr int menu_pace = 10, choice_pause_ms = 500;
constexpr int row_only = 0;

struct LetteredMenu {
    const char* item_prefix;
    const char* subhead;
    const char* extra;   // shown after the items, or null
    const char* help;
    int mark_column;
    // The menu reads these flags for its marks and sets one on a choice, so they must outlive the
    // call.
    std::array<int16_t, section4_topic_count>* visited;
};

void show_item(const LetteredMenu& m, int item) {
    node_on_screen((std::string(m.item_prefix) + std::to_string(item)).c_str());
}
void highlight(const LetteredMenu& m, int item) {
    text::txt_state().attribute = chart_highlight;
    show_item(m, item);
}
// cell_put takes the row before the column, the reverse of cell_fill. Items stand on consecutive
// rows, 7 to 9 for topics A to C.
void put_mark(const LetteredMenu& m, int item) {
    display::cell_put(section4_mark, section4_mark_attribute, section4_menu_first_row + item, m.mark_column, 1);
}

int lettered_menu(const LetteredMenu& m) {
    section_title(section4_title_node);
    display::CellRecordPtr panel(ui::panel_make(section4_menu_box, chart_panel, 1));
    display::tcp_disp(panel.get(), menu_pace, display::tcp_rows_down);
    panel.reset();
    node_on_screen(m.subhead);
    for (int i = 0; i < item_count; ++i) show_item(m, i);
    if (m.extra) node_on_screen(m.extra);
    for (int i = 0; i < item_count; ++i)
        if ((*m.visited)[static_cast<std::size_t>(i)]) put_mark(m, i);

    const ui::Box& b = section4_menu_box;
    // This must come after the marks and before the first highlight: a copy taken earlier would
    // lose the marks on a move, and one taken later would keep item 0 lit.
    display::CellRecordPtr plain(display::tcp_get(b.x, b.y, b.width, b.height));
    int current = 0;
    highlight(m, current);
    display::cell_fill(0, 23, 80, 2, ' ', chart_cleared);
    text::setup_txt_ui(m.help, chart_help, row_only);
    ui::key_flush();

    const auto move_to = [&](int item) {
        display::tcp_disp(plain.get(), 0, display::tcp_plain);
        current = item;
        highlight(m, current);
    };
    int result = 0;
    for (bool done = false; !done;) {
        int key = ui::nav_key_read();
        if (key >= 'a' && key <= 'c') key -= 'a' - 'A';
        // A letter becomes a move, if one is needed, followed by Enter. The range A to C is fixed
        // here, so it has to change along with item_count.
        if (key >= 'A' && key <= 'C') {
            if (key - 'A' != current) move_to(key - 'A');
            key = ui::key_enter;
        }
        switch (key) {
        case ui::key_up: move_to((current + item_count - 1) % item_count); break;
        case ui::key_down: move_to((current + 1) % item_count); break;
        case ui::key_enter:
            // The copy in plain lacks this new mark, which does no harm because the copy is not
            // put back after a choice.
            put_mark(m, current);
            ui::key_pause(choice_pause_ms);
            (*m.visited)[static_cast<std::size_t>(current)] = 1;
            result = 'A' + current;
            done = true;
            break;
        case ui::key_esc:
            result = key;
            done = true;
            break;
        case ui::nav_nothing: break;
        default:
            if (ui::is_global_code(key) && ui::key_set_has(key)) {
                result = key;
                done = true;
            } else {
                ui::key_refuse();
            }
            break;
        }
    }
    display::cell_fill(0, 23, 80, 2, ' ', chart_cleared);
    plain.reset();
    // Two columns and one row more than the box are blanked: columns 3 to 76, rows 3 to 16.
    display::cell_fill(b.x, b.y, b.width + 2, b.height + 1, ' ', chart_cleared);
    return result;
}

} // namespace

int section4_menu(int) {
    display::display_switch(0);
    const LetteredMenu m = {"t4-4-menu-", "t4-4subhead", "t4-4text", "t4-4-ui", section4_mark_column,
                            &section4_state().topics};
    return lettered_menu(m);
}

int section4_sub_menu(int) {
    display::display_switch(0);
    // Entering this menu marks topic B of the section menu as visited, by whichever route it was
    // reached.
    section4_state().topics[1] = 1;
    const LetteredMenu m = {"t4-4-2-menu-", "t4-4-2subhead", nullptr, "t4-4-2-ui", section4_sub_mark_column,
                            &section4_state().sub_topics};
    return lettered_menu(m);
}

} // namespace sections
