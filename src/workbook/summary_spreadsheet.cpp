/*
 * Lets the user change nine key answers beside the results and see both variants recalculated at
 * once. spreadsheet_view puts up the page, the fields and a help panel; spreadsheet_edit then runs
 * the field editor over the same table. The fields point straight into the workbook record, and
 * spreadsheet_check, their exit hook, stores a new value, tests it and redraws the results, or
 * puts the old value back. spreadsheet_key_filter stands between keyboard and editor to handle Esc
 * and topic jumps.
 */
#include "workbook/summary_spreadsheet.h"

#include "base/console.h"
#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "pc/machine.h"
#include "text/cmdproc.h"
#include "text/text_windows.h"
#include "ui/boxes.h"
#include "ui/edit_field.h"
#include "ui/field_format.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "workbook/escape_dialog.h"
#include "workbook/message_box.h"
#include "workbook/question_check.h"
#include "workbook/question_keys.h"
#include "workbook/question_screen.h"
#include "workbook/question_table.h"
#include "workbook/record.h"
#include "workbook/summary_results.h"
#include "workbook/text_boxes.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

namespace workbook {

namespace {

constexpr int text_mode = 0, shadow = 1, two_rows = 1;
constexpr int keep_editing = 0, field_done = 27;
constexpr int fatal_status = 1;
// Absorbs rounding between the typed float and the stored number, so that leaving a field
// untouched does not count as a change.
constexpr double unchanged_tolerance = 0.00001;
constexpr int from_options = key_f5;   // F5 on the options line: the page is on the screen

// The format decides width, decimals and flags together, and the index decides the neighbours. The
// index must equal the field's place in the table, because the movement keys and spreadsheet_check
// both rely on it.
ui::Field sheet_field(int16_t index, int16_t format, int16_t column, int16_t row, void* variable) {
    ui::Field f;
    f.width = format == format_money ? 15 : 6;
    f.column = column;
    f.row = row;
    f.normal_attr = 112;
    f.edit_attr = 207;
    f.type = format;
    f.exit_hook = spreadsheet_check;
    f.decimals = format == format_money ? 2 : format == format_percent ? 1 : 0;
    f.flags = format == format_money ? static_cast<int16_t>(ui::fld_commas | ui::fld_dollar) : 0;
    f.variable = variable;
    // Through the fields in index order, round: after the last comes the first.
    const int16_t next = static_cast<int16_t>((index + 1) % spreadsheet_fields);
    // The count is added before subtracting so that the remainder cannot be negative: with nine
    // fields, field 0 gives (0 + 9 - 1) % 9 = 8, the last one.
    const int16_t previous = static_cast<int16_t>((index + spreadsheet_fields - 1) % spreadsheet_fields);
    f.down = f.tab = f.enter = next;
    f.up = f.backtab = previous;
    f.left = f.right = ui::nav_cursor;
    return f;
}

// The descriptor of spreadsheet field `index` in `format`.
const QuestionDescriptor* descriptor_for(int index, int16_t format) {
    // The index alone is not enough: field 4 is the living expenses as money or the living ratio
    // as a percentage, and the format tells which question's rules apply. Gives null when no
    // question matches both.
    for (const QuestionDescriptor& q : questions)
        if (q.tag == index && q.format == format) return &q;
    return nullptr;
}

// The variable as a number, whatever its type.
double current_value(const ui::Field& field) {
    // The field's type decides how many bytes are read, so it must match the variable: an int16_t
    // for integers, a double for money and a float for percentages.
    if (field.type == format_integer) {
        int16_t v;
        std::memcpy(&v, field.variable, sizeof v);
        return v;
    }
    if (field.type == format_money) {
        double v;
        std::memcpy(&v, field.variable, sizeof v);
        return v;
    }
    float v;
    std::memcpy(&v, field.variable, sizeof v);
    return v;
}

// The edit goes on from the value the field holds (the one a refusal put back), written
// without the blanks that align it ("$     10,000.01" becomes "$10,000.01"), so that the
// cursor stands after it.
void show_stored(const ui::Field& field, char* text) {
    // The blanks are squeezed out in place, which works because the write position never passes
    // the read position. The buffer must first have room for the fully padded text.
    ui::var_to_buf(field, text);
    char* to = text;
    for (const char* from = text; *from; ++from)
        if (*from != ' ') *to++ = *from;
    *to = '\0';
}

void two_row_prompt(const char* node) { text::setup_txt_ui(node, prompt_bar_attribute, two_rows); }

} // namespace

// The expense mode moves the layout. When itemized, the living expenses take row 4 of the money
// column and the other amounts start at row 6; otherwise the living ratio sits in row 8 of the
// left column and the amounts start at row 4. Other capital sources thus land on row 9 or row 7.
SpreadsheetTable spreadsheet_table(bool itemized) {
    Workbook& w = record();
    SpreadsheetTable t{};
    t[0] = sheet_field(0, format_percent, 6, 4, &w.return_rate);
    t[1] = sheet_field(1, format_integer, 6, 5, &w.retirement_age);
    t[2] = sheet_field(2, format_integer, 6, 6, &w.years_in_retirement);
    t[3] = sheet_field(3, format_percent, 6, 7, &w.inflation_rate);
    const int16_t first_money_row = itemized ? 6 : 4;
    t[4] = itemized ? sheet_field(4, format_money, 33, 4, &w.living_expenses)
                    : sheet_field(4, format_percent, 6, 8, &w.living_ratio);
    t[5] = sheet_field(5, format_money, 33, first_money_row, &w.tax_deferred_savings);
    t[6] = sheet_field(6, format_money, 33, static_cast<int16_t>(first_money_row + 1), &w.taxable_investments);
    t[7] = sheet_field(7, format_money, 33, static_cast<int16_t>(first_money_row + 2), &w.other_capital_needs);
    t[8] = sheet_field(8, format_money, 33, static_cast<int16_t>(first_money_row + 3), &w.other_capital_sources);
    // The display and edit calls receive only the table's address and no count, so a default field
    // closes it.
    t[9] = ui::Field{};
    return t;
}

// Decides whether the editor may leave a field. The record is changed only once the text has
// parsed and differs from the stored value, and each refusal after that restores the old value in
// the record and in the edit text before editing goes on.
int spreadsheet_check(char* text, int index, int, int key, const ui::Field& field) {
    const QuestionDescriptor* q = descriptor_for(index, field.type);
    if (!q) {
        frame::console_printf("No question for spreadsheet field %d\n", index);
        pc::machine_exit(fatal_status);
    }
    // Esc reaches the field only when the Escape dialog chose to leave: the stored value
    // stands, whatever the edit holds (a refused change is already undone).
    if (key == ui::key_esc) {
        show_stored(field, text);
        return field_done;
    }
    float value = 0.0f;
    // Text that gives no value keeps the user in the field with the record untouched.
    if (!answer_value(text, *q, value)) return keep_editing;

    // Integers are compared whole and other values within the tolerance: a rate going from 0.045
    // to 0.046 differs by 0.001 and counts as changed. An unchanged value skips the checks and
    // both calculations.
    const double before = current_value(field);
    const bool unchanged = q->format == format_integer ? static_cast<int16_t>(value) == static_cast<int16_t>(before)
                                                       : std::fabs(double(value) - before) <= unchanged_tolerance;
    if (unchanged) return field_done;

    const float old_value = static_cast<float>(before);
    // Stored before the check, because failed_check is given no value and has to find the new one
    // in the record.
    answer_store(field.variable, q->format, value);
    if (const char* message = failed_check(q->check)) {
        message_box(message, ui::key_space);
        answer_store(field.variable, q->format, old_value);
        show_stored(field, text);
        return keep_editing;
    }

    const int lump_sum = show_results(0, true, true);
    // The periodic run may show messages only if the one-time run succeeded, so one bad change
    // does not bring up two boxes. If the one-time run was refused, a quiet failure here does not
    // matter: the first result already leads to the undo.
    const int periodic = show_results(1, lump_sum == results_shown, true);
    if (lump_sum != results_refused && periodic != results_refused) return field_done;

    // The change cannot be calculated: the old value and its results come back.
    answer_store(field.variable, q->format, old_value);
    show_stored(field, text);
    // Both runs are silent, as the user has already been told about the refused change.
    show_results(0, false, true);
    show_results(1, false, true);
    return keep_editing;
}

int spreadsheet_key_filter() {
    for (;;) {
        const int key = ui::nav_key_read();
        if (key == ui::key_esc) {
            const int answer = escape_dialog();
            // Only a confirmed Esc or a jump code reaches the editor; after any other answer the
            // Esc is swallowed and editing resumes.
            if (answer == ui::key_esc || jump_code(answer)) return answer;
            continue;
        }
        if (key == ui::nav_nothing) continue;
        // The code joins the allowed key set before it is returned, so that it is accepted beyond
        // this filter.
        if (jump_code(key)) ui::key_set_add(key);
        return key;
    }
}

int spreadsheet_view(int previous) {
    display::display_switch(text_mode);
    if (workbook_is_complete() == status_incomplete) {
        display::tcp_show(workbook_background, 5, display::tcp_rows_down);
        message_box("t2-undone-workbook", ui::key_space);
        return 0;
    }
    // Coming from the options line, the charts and results are still up, so only the text rows
    // above them are replaced. From anywhere else the whole page is drawn and both variants are
    // calculated.
    const bool page_shown = previous == from_options;
    if (!page_shown) {
        display::tcp_show(workbook_background, 0, display::tcp_rows_down);
        draw_results_page();
    }
    blank_results_text();
    const bool itemized = record().expense_mode != expenses_from_ratio;
    text::show_node(itemized ? "t2-spread_sheet3" : "t2-spread_sheet2");
    const SpreadsheetTable table = spreadsheet_table(itemized);
    ui::disp_field_set(table.data());
    display::cursor_hide();
    if (!page_shown) {
        if (show_results(0, true, false) != results_shown || show_results(1, true, false) != results_shown)
            return key_f4;
    }

    ui::key_wait_timed(3, ui::key_space);
    // The copy must be taken before the help panel is drawn and must include the shadow, since
    // drawing it back is what uncovers the page after the key press.
    display::CellRecordPtr under(ui::box_save(spreadsheet_help_panel, shadow));
    ui::panel_draw(spreadsheet_help_panel, panel_attribute, shadow);
    text::show_node("t2-5");
    two_row_prompt("t2-5-ui");
    const int key = ui::nav_key_get();
    ui::key_pause(500);
    prompt_clear();
    ui::key_pause(500);
    display::tcp_disp(under.get(), 0, display::tcp_plain);
    under.reset();
    ui::key_pause(500);
    return key;
}

int spreadsheet_edit(int) {
    two_row_prompt("t2-spread-ui");
    for (int key : {ui::key_up, ui::key_down, ui::key_enter}) ui::key_set_add(key);
    // The filter is in force only while the editor runs and is removed straight after, so that
    // fields edited elsewhere do not pass through it.
    ui::set_fld_key_hook(spreadsheet_key_filter);
    // Built afresh from the current expense mode, which must be the one the view used for the
    // fields to match the screen. The table has to outlive do_field_set, which works on it by
    // address.
    const SpreadsheetTable table = spreadsheet_table(record().expense_mode != expenses_from_ratio);
    int16_t index = 0;
    const int key = ui::do_field_set(table.data(), index);
    ui::set_fld_key_hook(nullptr);
    display::cursor_hide();
    ui::key_pause(500);
    prompt_clear();
    return key;
}

} // namespace workbook
