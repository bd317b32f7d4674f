/*
 * Runs two screens: a text answered by a single key, and a menu whose entries Enter switches on
 * and off. Both use the code they are given to choose the section-4 prompts, and both return the
 * key that ended them. The menu writes its marks straight into section5_state, where letter_text
 * looks for them.
 */
#include "sections/section5_literature.h"

#include "base/keyboard.h"
#include "sections/section5_fund_table.h"
#include "sections/section5_page.h"
#include "sections/section5_state.h"
#include "text/cmdproc.h"
#include "text/text_windows.h"
#include "ui/navigation.h"

namespace sections {

namespace {

void show_entry(int entry, uint8_t attribute) {
    menu_highlight(literature_first_row + entry, literature_label_column,
                   literature_widths[static_cast<std::size_t>(entry)], attribute);
}

} // namespace

int letter_intro(int code) {
    const bool portfolio = code == portfolio_mode_code;
    section5_page_start(PageOrder::title_then_box, page_box, portfolio);
    text::show_node("t5-1");
    text::setup_txt_ui(portfolio ? "t5-1-f4-ui" : "t5-1-ui", prompt_colour, 0);

    // Escape and Space answer this screen even where the screen graph left them out.
    const bool had_esc = ui::key_set_has(ui::key_esc), had_space = ui::key_set_has(ui::key_space);
    ui::key_set_add(ui::key_esc);
    ui::key_set_add(ui::key_space);
    const int key = ui::nav_key_get();
    // Only a key that was missing before is taken out again, so the key set has the same Escape
    // and Space entries as on arrival.
    if (!had_esc) ui::key_set_remove(ui::key_esc);
    if (!had_space) ui::key_set_remove(ui::key_space);
    return key;
}

int literature_menu(int code) {
    const bool portfolio = code == portfolio_mode_code;
    section5_page_start(PageOrder::box_then_title, page_box, portfolio);
    text::show_node("t5-2");
    text::setup_txt_ui(portfolio ? "t5-2-f4-ui" : "t5-2-ui", prompt_colour, 1);

    Section5State& s = section5_state();
    for (int i = 0; i < literature_count; ++i)
        if (s.literature[static_cast<std::size_t>(i)]) put_tick(literature_first_row + i, true, page_colour);

    int current = 0;
    for (;;) {
        show_entry(current, highlight_colour);
        const int key = key_upper(ui::nav_key_read());
        switch (key) {
        case ui::key_enter: {
            // A reference into the shared state, so the change takes effect at once and remains
            // after the menu is left.
            int16_t& wanted = s.literature[static_cast<std::size_t>(current)];
            wanted = wanted ? 0 : 1;
            put_tick(literature_first_row + current, wanted != 0, page_colour);
            break;
        }
        case ui::key_up:
        case ui::key_down:
            show_entry(current, page_colour);
            // Up from entry 0 adds literature_count - 1 and lands on the last entry; a plain -1
            // would keep its sign through the remainder and index outside the table.
            current = (current + (key == ui::key_up ? literature_count - 1 : 1)) % literature_count;
            break;
        case ui::key_space:
        case ui::key_esc:
            // Space and Escape leave without a look at the key set, unlike the jump codes below.
            return key;
        case ui::nav_nothing:
            break;
        default:
            if (is_jump_code(key) && ui::key_set_has(key)) return key;
            ui::key_refuse();
            break;
        }
    }
}

} // namespace sections
