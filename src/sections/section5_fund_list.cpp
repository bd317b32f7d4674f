/*
 * Runs the fund picker as two nested key loops: fund_category_menu moves over the categories and
 * Enter opens fund_list, where Enter marks or unmarks a fund. Both write directly to the shared
 * section5_state, so the marks outlast the picker and letter_text can read them. Escape in the
 * list returns to the menu, while an allowed jump code passes through both loops to the menu's
 * caller.
 */
#include "sections/section5_fund_list.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section5_fund_table.h"
#include "sections/section5_page.h"
#include "sections/section5_state.h"
#include "text/cmdproc.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/navigation.h"
#include "ui/panels.h"

#include <cstdio>

namespace sections {

namespace {

constexpr uint8_t help_colour = 79;
constexpr int escape_to_literature = 136;

// The cells of a box, put back and freed when it goes.
class SavedArea {
public:
    // The cells are taken at construction, so an object must be declared before the drawing it is
    // meant to undo.
    explicit SavedArea(const ui::Box& b) : cells_(display::tcp_get(b.x, b.y, b.width, b.height)) {}
    ~SavedArea() {
        if (cells_) display::tcp_disp(cells_.get(), 0, display::tcp_plain);
    }
    // A copy would put the cells back a second time, possibly over something drawn since.
    SavedArea(const SavedArea&) = delete;
    SavedArea& operator=(const SavedArea&) = delete;

private:
    display::CellRecordPtr cells_;
};

// The text starts at the column and row held in the shared text state, so where it lands depends
// on what was written before it.
void flow(const std::string& s, uint8_t attribute) {
    text::TextModeState& t = text::txt_state();
    text::txt_flow(t.column, t.row, attribute, s.c_str(), static_cast<int>(s.size()), 0, nullptr);
}

// Returns only on one of the two keys and refuses the others. Passing the same key twice waits for
// that one key, and got may be null when the caller does not need to know which came.
void wait_for(int a, int b, int* got) {
    // Keys typed ahead are dropped, so a second Enter hit in the list cannot order a fund before
    // its description is up.
    ui::key_flush();
    for (;;) {
        const int key = ui::key_read();
        if (key == a || key == b) {
            if (got) *got = key;
            return;
        }
        ui::key_refuse();
    }
}

// Enter on a fund not yet ordered: its description, and Enter orders it.
void show_description(int category, int fund, bool portfolio_mode) {
    // Both areas are restored at the end of the function whichever key ended the wait, the prompt
    // first, as locals are destroyed in reverse order.
    SavedArea box(fund_description_box), prompt(prompt_area);
    text::txt_clear_bottom(prompt_colour, 1);
    ui::panel_draw(fund_description_box, page_colour, 0);
    text::show_node("fund_description_setup");
    flow(fund_name(category, fund), tick_colour);
    text::txt_newline();
    text::txt_newline();
    flow(fund_description(category, fund), page_colour);
    flow(portfolio_mode ? portfolio_order_hint : section5_order_hint, page_colour);
    text::setup_txt_ui("prospui", prompt_colour, 0);
    int key = 0;
    wait_for(ui::key_enter, ui::key_esc, &key);
    if (key == ui::key_enter) {
        // An ordered prospectus makes the prospectuses wanted (section 4 opens the
        // picker without them).
        section5_state().literature[0] = 1;
        // letter_text lists a fund only if its mark is 1 and literature[0] is set, which is why
        // the two are written together.
        section5_state().fund_selected[static_cast<std::size_t>(category)][static_cast<std::size_t>(fund)] = 1;
        put_tick(fund_row(category, fund), true, tick_colour);
    }
}

void show_help() {
    SavedArea box(fund_help_box), prompt(prompt_area);
    text::txt_clear_bottom(prompt_colour, 1);
    ui::panel_draw(fund_help_box, help_colour, 0);
    text::show_node("sec5_f3");
    text::setup_txt_ui("spaceui", prompt_colour, 0);
    wait_for(ui::key_space, ui::key_space, nullptr);
}

void show_fund(int category, int fund, uint8_t attribute) {
    // Only the colours change, not the characters. The bar starts one column left of the name and
    // is two cells wider: a name of 10 letters in columns 9 to 18 gets a bar from 8 to 19.
    display::cell_fill_attr(fund_highlight_column, fund_row(category, fund), fund_width(category, fund), 1, attribute);
}

void show_category(int category, uint8_t attribute) {
    menu_highlight(category_first_row + category, category_label_column,
                   category_widths[static_cast<std::size_t>(category)], attribute);
}

} // namespace

int fund_list(int category, bool portfolio_mode) {
    ui::panel_draw(fund_list_box, page_colour, 0);
    text::show_node("mutual_setup");
    char node[24];
    // Categories count from 0 here and from 1 in the node names, so category 0 shows "mutual-1".
    std::snprintf(node, sizeof node, "mutual-%d", category + 1);
    text::show_node(node);
    const int count = fund_counts[static_cast<std::size_t>(category)];
    // A reference into the shared state: a mark that show_description sets is seen here at the
    // next Enter.
    auto& selected = section5_state().fund_selected[static_cast<std::size_t>(category)];
    for (int f = 0; f < count; ++f) {
        display::cell_write(fund_name(category, f).c_str(), page_colour, fund_row(category, f), fund_name_column);
        if (selected[static_cast<std::size_t>(f)]) put_tick(fund_row(category, f), true, tick_colour);
    }
    text::setup_txt_ui("mutualui", prompt_colour, 1);

    int current = 0;
    for (;;) {
        show_fund(category, current, highlight_colour);
        const int key = ui::nav_key_read();
        switch (key) {
        case ui::key_enter:
            // Unmarking needs no confirmation, whereas marking goes through the description.
            // literature[0] stays as it is when a fund is unmarked.
            if (selected[static_cast<std::size_t>(current)]) {
                selected[static_cast<std::size_t>(current)] = 0;
                put_tick(fund_row(category, current), false, page_colour);
            } else {
                show_description(category, current, portfolio_mode);
            }
            break;
        case ui::key_f3:
            show_help();
            break;
        case ui::key_up:
        case ui::key_down:
            show_fund(category, current, page_colour);
            // Adding count - 1 instead of subtracting 1 keeps the remainder from going negative.
            // With 5 funds, Up from 0 gives 4 % 5 = 4, and Down from 4 gives 5 % 5 = 0.
            current = (current + (key == ui::key_up ? count - 1 : 1)) % count;
            break;
        case ui::key_esc:
            return ui::key_esc;
        case ui::nav_nothing:
            break;
        default:
            if (is_jump_code(key) && ui::key_set_has(key)) {
                ui::key_set_add(key);
                return key;
            }
            ui::key_refuse();
            break;
        }
    }
}

int fund_category_menu(bool portfolio_mode) {
    // Space joins the key set in both modes; in section-4 mode the switch below refuses it.
    ui::key_set_add(ui::key_space);
    ui::key_pause(section5_pause_ms);
    text::show_node("mutual_menu");
    if (portfolio_mode) text::setup_txt_ui("mutual-f4-ui", prompt_colour, 0);
    else text::setup_txt_ui("mutual-ui", prompt_colour, 1);
    Section5State& s = section5_state();
    for (int c = 0; c < fund_category_count; ++c)
        if (s.category_visited[static_cast<std::size_t>(c)]) put_tick(category_first_row + c, true, tick_colour);

    int current = 0;
    for (;;) {
        show_category(current, highlight_colour);
        const int key = key_upper(ui::nav_key_read());
        switch (key) {
        case ui::key_enter: {
            // The tick must be drawn before the screen is saved below, or the menu would come back
            // without it.
            put_tick(category_first_row + current, true, tick_colour);
            s.category_visited[static_cast<std::size_t>(current)] = 1;
            // fund_list leaves its panel standing when it returns, so the whole screen is kept
            // here to bring the menu back.
            display::CellRecordPtr screen(display::tcp_get(0, 0, 80, 25));
            const int result = fund_list(current, portfolio_mode);
            // On a jump the menu is not redrawn, since the caller leaves this screen.
            if (is_jump_code(result) && ui::key_set_has(result)) {
                ui::key_set_add(result);
                return result;
            }
            if (screen) display::tcp_disp(screen.get(), 0, display::tcp_plain);
            screen.reset();
            break;
        }
        case ui::key_esc:
            // Escape means one step back at each level: the list hands key_esc to this menu, which
            // carries on, and the menu hands its own code to its caller.
            return escape_to_literature;
        case ui::key_space:
            if (!portfolio_mode) return ui::key_space;
            ui::key_refuse();
            break;
        case ui::key_up:
        case ui::key_down:
            show_category(current, page_colour);
            current = (current + (key == ui::key_up ? fund_category_count - 1 : 1)) % fund_category_count;
            break;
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
