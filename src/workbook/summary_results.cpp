/*
 * Draws the results page in two columns, one for each withdrawal variant. Both columns show the
 * same record fields, so show_results recalculates for its variant and paints at once, before
 * another calculation replaces the figures. results_intro presents the capital total, results_page
 * builds the page step by step with charts and pauses, and draw_results_page puts up the frame
 * without values. surplus_text_shown remembers between calls which explanation was drawn last in
 * each column, so that an edit redraws it only when the case changes.
 */
#include "workbook/summary_results.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/edit_field.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "workbook/calculation.h"
#include "workbook/message_box.h"
#include "workbook/question_screen.h"
#include "workbook/record.h"

#include <array>

namespace workbook {

namespace {

constexpr int text_mode = 0, shadow = 1;
constexpr int explode_pace = 60, wipe_pace = 5;
constexpr int savings_row = results_savings_row, percent_row = results_percent_row;

// Where each variant's column lies.
struct Column {
    int16_t savings;    // the savings field
    int16_t percent;    // the percent field
    int16_t blank;      // the blank field, one column left of the savings field
    uint8_t colour;
};
// The blank field is 21 wide and starts one column early, so it covers the savings field with a
// column to spare on each side: for the one-time variant it spans columns 28 to 48, while the
// 19-wide savings field spans 29 to 47.
constexpr std::array<Column, 2> columns = {{{result_text_columns[0], 31, 28, lump_sum_colour},
                                           {result_text_columns[1], 56, 52, periodic_colour}}};

// Each holds 1 when the result text shown last for that variant was the surplus text.
std::array<int16_t, 2> surplus_text_shown{};

char blank_text[] = "                    ";   // 20 spaces

// Both attributes get the same colour because these fields are only displayed, not edited.
ui::Field display_field(int16_t width, int16_t column, int16_t row, uint8_t colour, int16_t type, int16_t decimals,
                        int16_t flags, void* variable) {
    ui::Field f;
    f.width = width;
    f.column = column;
    f.row = row;
    f.normal_attr = colour;
    f.edit_attr = colour;
    f.type = type;
    f.decimals = decimals;
    f.flags = flags;
    f.variable = variable;
    return f;
}

// The field points into the shared record, so it shows whatever the last calculation left there;
// it must be drawn before the other variant is calculated.
ui::Field savings_field(const Column& c) {
    return display_field(19, c.savings, savings_row, c.colour, ui::fld_double, 2, ui::fld_commas | ui::fld_dollar,
                         &record().personal_savings_needed);
}
ui::Field percent_field(const Column& c) {
    return display_field(11, c.percent, percent_row, c.colour, ui::fld_percent, 1, 0, &record().savings_percent);
}
void blank_row(const Column& c, int16_t row) {
    ui::disp_normal_field(display_field(21, c.blank, row, c.colour, ui::fld_text, 0, 0, blank_text));
}

// The variant's results erased: the value, the result text below it and the percentage.
void erase_results(const Column& c) {
    // Rows 12 to 16, both ends included.
    for (int16_t row = savings_row; row <= percent_row; ++row) blank_row(c, row);
}

// A picture that does not load is skipped without a message, and `row` then keeps the value the
// caller gave it.
void show_picture(const char* name, int pace, int effect, int* row = nullptr) {
    const display::CellRecordPtr picture(display::tcp_load(name));
    if (!picture) return;
    if (row) *row = picture->y();
    display::tcp_disp(picture.get(), pace, effect);
}

// The inner area of the results box from `top` to `bottom`.
void blank_inside(int top, int bottom, int right = results_box.x + results_box.width - 2) {
    // An empty range draws nothing. By default the right edge is 3 + 72 - 2 = 73, one short of the
    // box's last column 74, so columns 4 to 73 are filled and the border stays.
    if (bottom < top) return;
    display::cell_fill(results_box.x + 1, top, right - results_box.x, bottom - top + 1, ' ', panel_attribute);
}

int refuse(const char* message) {
    display::tcp_show(workbook_background, 0, display::tcp_plain);
    message_box(message, ui::key_space);
    return 0;
}

// Calculates, then paints the savings figure, the explanation and the percentage in that order.
// Each early return leaves the figures undrawn, and the caller tells the cases apart by the code.
int show_results_unhidden(int variant, bool messages, bool after_edit) {
    const Column& c = columns[static_cast<std::size_t>(variant)];
    text::txt_state().attribute = c.colour;
    const int16_t r = calculate(static_cast<int16_t>(variant));
    if (r == calc_failed) {
        erase_results(c);
        surplus_text_shown[static_cast<std::size_t>(variant)] = 0;
        if (!messages) return results_failed_quietly;
        message_box(after_edit ? "t2-bad-data-update" : "t2-bad-data", ui::key_space);
        return results_refused;
    }
    // Unlike a failure, an incomplete workbook leaves the column as it was, and it counts as
    // refused even when no message is wanted.
    if (r == calc_incomplete) {
        if (messages) message_box("t2-undone-workbook", ui::key_space);
        return results_refused;
    }
    ui::disp_normal_field(savings_field(c));
    // Only a figure below zero is a surplus: -500.00 selects the surplus text, while exactly 0.00
    // selects the shortfall text.
    const int16_t surplus = record().personal_savings_needed < 0.0 ? 1 : 0;
    int16_t& shown = surplus_text_shown[static_cast<std::size_t>(variant)];
    // A first drawing must write the text even if the remembered case matches, since the page
    // under it is new; only an edit may leave it standing.
    if (shown != surplus || !after_edit) {
        // The other case's text may be longer: its rows go first.
        for (int16_t row = savings_row + 1; row < percent_row; ++row) blank_row(c, row);
        text::TextModeState& t = text::txt_state();
        // The left margin makes wrapped lines start under the savings figure: for the one-time
        // variant the text flows from column 29 with its right margin at 50, starting on row 13.
        t.column = t.left_margin = c.savings;
        t.right_margin = static_cast<int16_t>(c.savings + result_text_width);
        t.row = savings_row + 1;
        t.attribute = c.colour;
        text::show_node(surplus ? "t2-4-chart2" : "t2-4-chart3");
        shown = surplus;
    }
    // With a surplus there is nothing to save: the percentage (negative) is not shown.
    if (surplus) blank_row(c, percent_row);
    else ui::disp_normal_field(percent_field(c));
    return results_shown;
}

} // namespace

// Hides the cursor on every outcome, including the early returns of the function it wraps.
int show_results(int variant, bool messages, bool after_edit) {
    const int result = show_results_unhidden(variant, messages, after_edit);
    display::cursor_hide();
    return result;
}

void blank_results_text() { blank_inside(results_text_top, results_text_bottom, 71); }

void draw_results_page() {
    ui::panel_draw(results_box, panel_attribute, shadow);
    show_picture(lump_sum_chart, 0, display::tcp_plain);
    show_picture(periodic_chart, 0, display::tcp_plain);
    text::show_node("t2-4-1chart1");
    text::show_node("t2-4-5");
}

int results_intro(int) {
    display::display_switch(text_mode);
    const int16_t r = calculate(calc_lump_sum);
    if (r == calc_failed) return refuse("t2-bad-data");
    if (r == calc_incomplete) return refuse("t2-undone-workbook");
    if (r != calc_ok) return 0;

    show_picture("23z.tcp", explode_pace, display::tcp_explode);
    // Drawn after the picture, or the picture would cover the figure.
    ui::disp_normal_field(display_field(19, 50, 15, periodic_colour, ui::fld_double, 2, ui::fld_commas,
                                        &record().total_capital_needed));
    display::cursor_hide();
    ui::key_wait_timed(2, ui::key_space);
    text::txt_state().attribute = periodic_colour;
    text::show_node("t2-3b");
    prompt_line("t2-3-ui");
    const int key = ui::nav_key_get();
    prompt_clear();
    return key;
}

int results_page(int) {
    display::display_switch(text_mode);
    display::tcp_show(workbook_background, 0, display::tcp_plain);
    ui::panel_draw(results_box, panel_attribute, shadow);
    // Saved before any words are drawn: the same picture is laid over them afterwards, and a later
    // copy would contain them.
    display::CellRecordPtr empty_panel(ui::box_save(results_box, shadow));
    text::show_node("t2-4");
    display::tcp_disp(empty_panel.get(), wipe_pace, display::tcp_columns_left);   // wipes the words away
    empty_panel.reset();

    // The fallback is the box's bottom row, 3 + 17 - 1 = 19; show_picture replaces it with the
    // chart's own row. The blanking further down stops one row above it, so a chart at row 9
    // clears rows 4 to 8 and stays whole.
    int chart_row = results_box.y + results_box.height - 1;
    text::show_node("t2-4-1");
    show_picture(lump_sum_chart, wipe_pace, display::tcp_columns_right, &chart_row);
    text::show_node("t2-4-1chart1");
    // Any result but a shown one leaves the page with F4, so the periodic column is not tried
    // after the one-time column fails.
    if (show_results(0, true, false) != results_shown) return key_f4;

    ui::key_wait_timed(2, ui::key_space);
    blank_inside(results_box.y + 1, chart_row - 1);
    text::show_node("t2-4-2a");
    text::show_node("t2-4-5");
    show_picture(periodic_chart, explode_pace, display::tcp_explode);
    if (show_results(1, true, false) != results_shown) return key_f4;

    text::set_text_target_cells(nullptr);
    text::gfx_state().layout_type = text::layout_paragraph;
    ui::key_wait_timed(3, ui::key_space);
    blank_results_text();
    ui::key_pause(500);
    text::show_node("t2-4-5copy");
    return 0;
}

void summary_state_reset() { surplus_text_shown = {}; }

} // namespace workbook
