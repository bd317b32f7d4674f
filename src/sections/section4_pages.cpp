/*
 * Lays a three-page panel over the current screen and turns its pages with Space. paged_window
 * saves the cells beneath, shows the first page, and then alternates between reading a key and
 * drawing the next page until a key ends the loop; that key is the result. The two handlers differ
 * in how they prepare the screen, which texts they pass in, and the two flags of PagedWindow.
 */
#include "sections/section4_pages.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/main_menu.h"
#include "sections/section4_state.h"
#include "sections/section_charts.h"
#include "text/text_windows.h"
#include "ui/navigation.h"
#include "ui/panels.h"

#include <array>
#include <cstring>

namespace sections {

namespace {

using display::CellRecord;

constexpr int page_count = 3;
constexpr int page_pace = 5, dissolve_pause_ms = 1, hold_seconds = 1, timeout_code = 32;
constexpr int help_row = 24, row_only = 0;

// pages and help run in parallel: while pages[n] is on the panel, help[n] stands on the prompt
// row.
struct PagedWindow {
    std::array<const char*, page_count> pages;
    std::array<const char*, page_count> help;
    bool last_page_refuses_space;   // node 11
    bool hold_after_first_page;     // node 11
};

constexpr PagedWindow intro_window = {{"t4-1-intro", "t4-2", "t4-3"}, {"t4-1-ui", "t4-1-ui", "t4-1-ui"}, false, false};
constexpr PagedWindow profile_window = {
    {"t4-4-1", "t4-4-1-2", "t4-4-1-3"}, {"t4-4-1-ui", "t4-4-1-ui", "t4-4-1-3-ui"}, true, true};

// A new record holding the same cells as `source`.
display::CellRecordPtr record_copy(const CellRecord* source) {
    if (!source || !source->cells()) return nullptr;
    display::CellRecordPtr copy(display::tcp_make_buffer(source->x(), source->y(), source->width(), source->height()));
    // The byte count is the source's, so this relies on a buffer made with the same width and
    // height having room for as many bytes.
    if (copy) std::memcpy(copy->cells(), source->cells(), source->cells_size);
    return copy;
}

int read_page_key(const PagedWindow& w, int page) {
    // Space must leave the key set before the read below, because the set is what tells this page
    // apart from the earlier ones.
    if (w.last_page_refuses_space && page == page_count - 1) ui::key_set_remove(ui::key_space);
    text::setup_txt_ui(w.help[static_cast<std::size_t>(page)], chart_help, row_only);
    const int key = ui::nav_key_get();
    display::cell_fill(0, help_row, 80, 1, ' ', chart_cleared);
    return key;
}

// The panel of pages over what the screen already shows; returns the key that left it.
int paged_window(const PagedWindow& w) {
    // Saved before the panel is drawn: each page turn puts these cells back to take the old page
    // away.
    display::CellRecordPtr under(ui::box_save(section4_page_box, 1));
    display::CellRecordPtr blank_panel(ui::panel_make(section4_page_box, chart_panel, 1));
    display::tcp_disp(blank_panel.get(), page_pace, display::tcp_columns_right);
    node_on_screen(w.pages[0]);
    if (w.hold_after_first_page) ui::key_wait_timed(hold_seconds, timeout_code);

    int page = 0;
    int key = read_page_key(w, page);
    // Space at index 0 or 1 turns the page; at index 2 it ends the loop. A returned key_space
    // therefore means that the last page was reached.
    while (key == ui::key_space && page < page_count - 1) {
        ++page;
        display::tcp_disp(under.get(), page_pace, display::tcp_columns_left);
        // The text goes into a copy, so blank_panel stays empty for the page after this one.
        display::CellRecordPtr next = record_copy(blank_panel.get());
        node_into_cells(next.get(), w.pages[static_cast<std::size_t>(page)]);
        display::tcp_disp(next.get(), page_pace, display::tcp_columns_right);
        next.reset();
        key = read_page_key(w, page);
    }
    // After the last page the panel goes and leaves the light blue behind.
    if (page == page_count - 1 && under) display::tcp_fill(under.get(), ' ', chart_cleared);
    display::tcp_disp(under.get(), 0, display::tcp_plain);
    under.reset();
    blank_panel.reset();
    return key;
}

} // namespace

int section4_intro(int) {
    display::display_switch(0);
    main_menu_set_visited(section4_menu_item);
    if (const display::CellRecordPtr blank{display::tcp_make_buffer(0, 0, 80, 25)}) {
        display::tcp_fill(blank.get(), ' ', chart_cleared);
        display::tcp_dissolve(blank.get(), dissolve_pause_ms, 0, 0);
    }
    node_on_screen(section4_title_node);
    // The result of the wait is not used, so the pause by itself does not turn a page.
    ui::key_wait_timed(hold_seconds, timeout_code);
    return paged_window(intro_window);
}

int section4_profile(int) {
    display::display_switch(0);
    section4_state().topics[0] = 1;
    section_title(section4_title_node);
    // Reading the last page of this window takes Space out of the key set; without this line a
    // later visit could start with Space missing.
    ui::key_set_add(ui::key_space);
    return paged_window(profile_window);
}

} // namespace sections
