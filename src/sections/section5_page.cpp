/*
 * Draws the start that the screens of section 5 share, and the ticks and highlights on their menu
 * rows. section5_page_start blanks all 80 by 25 cells, so rows and marks have to be drawn after
 * it.
 */
#include "sections/section5_page.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "sections/main_menu.h"
#include "text/text_mode.h"
#include "ui/panels.h"

namespace sections {

namespace {
constexpr int text_mode = 0;
constexpr int title_column = 4, title_row = 1, tick_column = 5, number_column = 7, number_width = 3;
} // namespace

void section5_page_start(PageOrder order, const ui::Box& box, bool portfolio_mode) {
    display::display_switch(text_mode);
    display::cell_fill(0, 0, 80, 25, ' ', page_background);
    const char* title = portfolio_mode ? portfolio_title : section5_title;
    const auto write_title = [&] { text::txt_write(title_column, title_row, title_colour, title, 0); };
    switch (order) {
    case PageOrder::title_then_box:
        ui::key_pause(section5_pause_ms);
        write_title();
        ui::key_pause(section5_pause_ms);
        ui::panel_draw(box, page_colour, 1);
        break;
    case PageOrder::box_then_title:
        ui::panel_draw(box, page_colour, 1);
        ui::key_pause(section5_pause_ms);
        write_title();
        ui::key_pause(section5_pause_ms);
        break;
    case PageOrder::no_pause:
        write_title();
        ui::panel_draw(box, page_colour, 1);
        break;
    }
    // Portfolio mode shows this page for section 4, so it does not count as a visit to section 5.
    if (!portfolio_mode) main_menu_set_visited(section5_menu_item);
}

void put_tick(int row, bool on, uint8_t attribute) {
    display::cell_put(on ? tick_char : ' ', attribute, row, tick_column, 1);
}

void menu_highlight(int row, int column, int width, uint8_t attribute) {
    // Only attributes change, so the characters stay as they are. The first strip covers columns 7
    // to 9, which leaves the tick in column 5 its own colour.
    display::cell_fill_attr(number_column, row, number_width, 1, attribute);
    display::cell_fill_attr(column, row, width, 1, attribute);
}

} // namespace sections
