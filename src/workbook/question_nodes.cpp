/*
 * Shows the screen that a node number stands for and returns the key or letter that ended it.
 * question_node sends the special nodes to functions of their own and looks the plain questions up
 * in the `sequence` table, which ask turns into a question screen. `previous`, the result that led
 * to the node, decides for some nodes whether the background is drawn again. Answers live in the
 * shared record, whose expense_mode tells the share-of-income path (node 59) from the itemized one
 * (nodes 60 to 72). The escape question is shared too, and is put back after a screen that changes
 * it.
 */
#include "workbook/question_nodes.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "text/text_mode.h"
#include "ui/edit_field.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "workbook/calculation.h"
#include "workbook/escape_dialog.h"
#include "workbook/message_box.h"
#include "workbook/question_keys.h"
#include "workbook/question_screen.h"
#include "workbook/question_table.h"
#include "workbook/record.h"
#include "workbook/text_boxes.h"

#include <array>
#include <cstdio>

namespace workbook {

namespace {

constexpr const char* plain_prompt = "t2-2.2-ui";
constexpr const char* scroll_prompt = "t2-2.2-scrl-ui";
constexpr int background_pace = 5, background_effect = 9;

// A question screen of the sequence with one answer field.
struct SequenceRow {
    int16_t node;
    // Index into `questions`. It jumps from 11 to 14 at node 73, so it cannot be worked out from
    // the row's position.
    int16_t descriptor;
    const char* question;
    const char* comment;
    bool scrolling;
    const char* prompt;
};

// Searched by node, so order does not matter. The gaps (46, 57, 58, 60 to 72, 74 to 77, 79) are
// nodes that question_node handles outside the table. The array size must match the rows: a spare
// row would be zeroed and answer to node 0 with null texts.
constexpr std::array<SequenceRow, 23> sequence = {{
    {45, 0, "t2-2.2-1-quest", "t2-2.2-1-cmt", true, scroll_prompt},
    {47, 1, "t2-2.2-2-quest", "t2-2.2-2-cmt", false, plain_prompt},
    {48, 2, "t2-2.2-3-quest", nullptr, false, plain_prompt},
    {49, 3, "t2-2.2-4-quest", nullptr, false, plain_prompt},
    {50, 4, "t2-2.2-5-quest", nullptr, false, plain_prompt},
    {51, 5, "t2-2.2-6-quest", nullptr, false, plain_prompt},
    {52, 6, "t2-2.2-7-quest", nullptr, false, plain_prompt},
    {53, 7, "t2-2.2-8-quest", nullptr, false, plain_prompt},
    {54, 8, "t2-2.2-9-quest", "t2-2.2-9-cmt", true, scroll_prompt},
    {55, 9, "t2-2.2-10-quest", "t2-2.2-10-cmt", false, plain_prompt},
    {56, 10, "t2-2.2-11-quest", "t2-2.2-11-cmt", false, "t2-2.2-11-ui"},
    {59, 11, "t2-2.2-12a-quest", "t2-2.2-12A-cmt", false, plain_prompt},
    {73, 14, "t2-2.2-13-quest", "t2-2.2-13-cmt", true, "t2-2-2-13-ui"},
    {78, 15, "t2-2.2-15-quest", "t2-2.2-15-cmt", false, plain_prompt},
    {80, 16, "t2-2.2-17-quest", "t2-2.2-17-cmt", false, plain_prompt},
    {81, 17, "t2-2.2-18-quest", nullptr, false, plain_prompt},
    {82, 18, "t2-2.2-19-quest", nullptr, false, plain_prompt},
    {83, 19, "t2-2.2-20-quest", "t2-2.2-20-cmt", true, scroll_prompt},
    {84, 20, "t2-2.2-21-quest", "t2-2.2-21-cmt", false, plain_prompt},
    {85, 21, "t2-2.2-22-quest", "t2-2.2-22-cmt", false, plain_prompt},
    {86, 22, "t2-2.2-23-quest", "t2-2.2-23-cmt", false, plain_prompt},
    {87, 23, "t2-2.2-24-quest", "t2-2.2-24-cmt", false, plain_prompt},
    {88, 24, "t2-2.2-25-quest", "t2-2.2-25-cmt", false, plain_prompt},
}};

constexpr int first_item_node = 61, last_item_node = 71;

void show_background(int pace, int effect) { display::tcp_show(workbook_background, pace, effect); }

// Null for a node without a row; question_node then returns 0 and shows nothing.
const SequenceRow* sequence_row(int node) {
    for (const SequenceRow& r : sequence)
        if (r.node == node) return &r;
    return nullptr;
}

int ask(const SequenceRow& r, bool first) {
    const QuestionText text{r.question, r.comment, r.scrolling, r.prompt};
    return question_screen(single_boxes, text, questions[static_cast<std::size_t>(r.descriptor)], 0, first);
}

// Nodes 61..71: item k of the itemized expenses, now and in retirement.
int expense_item(int node, int previous) {
    // Node 61 is item 1 and node 71 is item 11. The names count from 1, while the index given to
    // question_screen runs from 0 to 10.
    const int k = node - first_item_node + 1;
    char question[32];
    std::snprintf(question, sizeof question, "t2-2.2-12b.%d-quest", k);
    const char* comment = k == 1 ? "t2-2.2-12b.1-cmt" : k == 4 ? "t2-2.2-12b.4-cmt"
                        : k == 11 ? "t2-2.2-12B.11-cmt" : nullptr;
    const bool first = k == 1;
    // The items share one background. Item 11 draws it again only when entered with 'B', the
    // answer that nodes 58 and 74 give for itemized expenses, and not when a key led there from
    // another item.
    if (first || (k == 11 && previous == 'B')) show_background(0, display::tcp_plain);
    const QuestionText text{question, comment, false, plain_prompt};
    set_escape_question(back_to_question_12);
    const int key = question_screen(expense_boxes, text, questions[question_expense_item], k - 1, first);
    set_escape_question(leaving_workbook);
    // Skipped for keys other than Enter; items_total refreshes once more before it shows the sum.
    if (key == ui::key_enter) calculate(calc_refresh);
    return key;
}

// Node 58: question 12, the living expenses as a share of income (A) or item by item (B).
int expense_choice() {
    show_background(0, display::tcp_plain);
    const QuestionText text{"t2-2.2-12-quest", "t2-2.2-12-cmt", false, "t2-2.2-12-ui"};
    // Any mode but expenses_from_ratio presets B, the stale itemized one included. The mode itself
    // is changed later, on entering node 59 or 60.
    const char preset = record().expense_mode != expenses_from_ratio ? 'B' : 'A';
    return choice_screen(choice_boxes, text, answer_column, 5, preset, 'A', 'B', false);
}

// Nodes 77 and 79: a yes-or-no answer kept as 1 or 0.
int yes_no(const char* question, const char* comment, int16_t answer, int16_t& chosen) {
    const QuestionText text{question, comment, false, "t2-2.14-ui"};
    const int key = choice_screen(single_boxes, text, answer_column, 5, answer == 1 ? 'Y' : 'N', 'Y', 'N', false);
    // A key other than Y or N hands the old answer back, so the caller can store `chosen` without
    // looking at the key.
    chosen = key == 'Y' ? 1 : key == 'N' ? 0 : answer;
    return key;
}

// Node 57: how long retirement may last, as a chart.
int years_chart() {
    prompt_line("t2-2.2-11chart-ui");
    display::tcp_show("22211.tcl", background_pace, background_effect);
    const int key = ui::nav_key_get();
    // Blanks the chart's area, columns 3 to 76 and rows 12 to 22.
    display::cell_fill(3, 12, 74, 11, ' ', blank_attribute);
    prompt_clear();
    ui::key_pause(500);
    return key;
}

// Node 60: the itemized expenses explained; the items start empty the first time, and a
// total that no longer matches them is pointed out.
int items_intro() {
    const int key = info_screen(items_intro_box, "t2-2.2-12B", "t2-continue-ui", false);
    Workbook& w = record();
    // The mode alone tells the first time. Node 59 sets expenses_from_ratio again, so going
    // through it and then choosing B clears the items once more; otherwise they are kept and only
    // compared with the total.
    if (w.expense_mode == expenses_from_ratio) {
        w.expense_mode = expenses_itemized_stale;
        calculate(calc_clear);
    } else if (calculate(calc_check) == 0) {
        message_box("t2-bad-expenses", ui::key_space);
    }
    return key;
}

// Node 72: the monthly items come to this total a year.
int items_total() {
    const ui::Box& box = items_total_box;
    show_background(0, display::tcp_plain);
    ui::panel_draw(box, panel_attribute, 1);
    text::TextModeState& t = text::txt_state();
    // The text state is shared, so it is copied whole before the margins and position are changed
    // for this box.
    const text::TextModeState kept = t;
    items_total_text_state();
    text::show_node("t2-2.2-12B.12");
    // `t` refers to the shared state, so the row where the text ended must be read before the copy
    // is put back. The sum goes one row below it.
    const int field_row = t.row + 1;
    text::txt_state() = kept;

    ui::Field field;
    field.width = answer_width;
    // Centres the field: in a box at column 10 that is 60 wide, a field 20 wide would start at 30.
    field.column = static_cast<int16_t>(box.x + (box.width - answer_width) / 2);
    field.row = static_cast<int16_t>(field_row);
    field.normal_attr = answer_normal;
    field.type = ui::fld_double;
    field.decimals = 2;
    field.flags = ui::fld_commas | ui::fld_dollar;
    field.variable = &record().living_expenses;
    prompt_line("t2-continue-ui");
    // The field only points at living_expenses, so the refresh must come before the field is
    // drawn.
    calculate(calc_refresh);
    ui::disp_normal_field(field);
    display::cursor_hide();
    for (;;) {
        const int key = ui::nav_key_read();
        if (key == ui::key_space) break;
        if (jump_code(key)) {
            prompt_clear();
            return key;
        }
        if (key != ui::nav_nothing) ui::key_refuse();
    }
    prompt_clear();
    return 0;   // the row sends 0 on to question 13
}

// Node 75: estimates of Social Security benefits; the one picked becomes the answer.
constexpr std::array<int, 4> estimate_columns = {29, 39, 50, 60};
constexpr std::array<int, 2> estimate_rows = {16, 18};
// Indexed by row, then column, like the positions above: row 1, column 2 is 17676, marked at
// screen column 50, row 18.
constexpr std::array<std::array<int, 4>, 2> estimates = {{{8700, 11112, 11784, 12264},
                                                          {13044, 16668, 17676, 18396}}};
constexpr int estimate_width = 9;
constexpr uint8_t estimate_selected = 31, estimate_plain = 240;

void mark_estimate(int row, int column, uint8_t attribute) {
    display::cell_fill_attr(estimate_columns[static_cast<std::size_t>(column)],
                            estimate_rows[static_cast<std::size_t>(row)], estimate_width, 1, attribute);
}

int benefit_estimates() {
    display::tcp_show("22213.tcl", background_pace, background_effect);
    prompt_line("security-ui");
    int row = 0, column = 0;
    mark_estimate(row, column, estimate_selected);
    // Enter and Esc both return 27; a pick shows only in the record. Node 73 takes this 27 as
    // `previous` and does not draw its background again.
    int result = ui::key_esc;
    for (bool done = false; !done;) {
        const int key = ui::nav_key_read();
        int next_row = row, next_column = column;
        switch (key) {
        // Adding 3 before the remainder steps left without going below zero: 0 wraps to 3, and 3
        // goes to 2. With two rows, up and down are the same move, 1 - row.
        case key_left: next_column = (column + 3) % 4; break;
        case key_right: next_column = (column + 1) % 4; break;
        case ui::key_up:
        case ui::key_down: next_row = 1 - row; break;
        case ui::key_enter:
            record().social_security =
                estimates[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            done = true;
            break;
        case ui::key_esc: done = true; break;
        case ui::nav_nothing: break;
        default:
            if (jump_code(key)) {
                result = key;
                done = true;
            } else {
                ui::key_refuse();
            }
        }
        if (next_row != row || next_column != column) {
            mark_estimate(row, column, estimate_plain);
            row = next_row;
            column = next_column;
            mark_estimate(row, column, estimate_selected);
        }
    }
    // One row fewer than for the years chart: rows 12 to 21.
    display::cell_fill(3, 12, 74, 10, ' ', blank_attribute);
    prompt_clear();
    return result;
}

} // namespace

// Overwrites the shared text state without saving it, so a caller that needs the old one keeps a
// copy, as items_total does. Text stays three columns inside the box: at column 10 with width 60,
// the margins are 13 and 67.
void items_total_text_state() {
    const ui::Box& box = items_total_box;
    text::TextModeState& t = text::txt_state();
    t.left_margin = t.column = static_cast<int16_t>(box.x + 3);
    t.right_margin = static_cast<int16_t>(box.x + box.width - 3);
    t.row = static_cast<int16_t>(box.y + 1);
    t.attribute = panel_attribute;
}

// The first switch returns directly for the special nodes. The second prepares a table question,
// and must run before ask because the record and the background have to be ready when the field
// opens.
int question_node(int node, int previous) {
    Workbook& w = record();
    switch (node) {
    // Like node 74, this shows no screen: it turns stored state into an answer.
    case 46: return new_workbook_flag() ? '1' : '2';
    case 57: return years_chart();
    case 58: return expense_choice();
    case 60: return items_intro();
    case 72: return items_total();
    case 74: return w.expense_mode != expenses_from_ratio ? 'B' : 'A';
    case 75: return benefit_estimates();
    case 76: return info_screen(security_foot_box, "security-foot", "security-foot-ui", false);
    case 77: {
        int16_t chosen = 0;
        const int key = yes_no("t2-2.2-14-quest", "t2-2.2-14-cmt", w.social_security_taxable, chosen);
        w.social_security_taxable = chosen;
        return key;
    }
    case 79: {
        int16_t chosen = 0;
        const int key = yes_no("t2-2.2-16-quest", "t2-2.2-16-cmt", w.pension_indexed, chosen);
        w.pension_indexed = chosen;
        return key;
    }
    default: break;
    }
    if (node >= first_item_node && node <= last_item_node) return expense_item(node, previous);

    const SequenceRow* row = sequence_row(node);
    if (!row) return 0;
    bool first = false;
    switch (node) {
    case 45:
        show_background(0, display::tcp_plain);
        first = true;
        break;
    case 53:
        // Must precede ask: answer_check runs while the field is edited, and failed_check skips
        // the age comparison while this flag is 1.
        w.retirement_age_unset = 0;   // from here on the ages are compared
        break;
    case 56:
        if (previous == key_f6) show_background(0, display::tcp_plain);
        break;
    case 59:
        // Set on entry, not on an accepted answer, so leaving the question with Esc keeps this
        // mode.
        w.expense_mode = expenses_from_ratio;
        calculate(calc_clear);
        show_background(0, display::tcp_plain);
        break;
    case 73:
        // Back from the estimates (27) or the footnote (32) the screen is only redrawn.
        first = previous != ui::key_esc && previous != ui::key_space;
        if (first) show_background(0, display::tcp_plain);
        break;
    default: break;
    }
    // Esc on question 12a goes back to question 12, as on the expense items.
    set_escape_question(node == 59 ? back_to_question_12 : leaving_workbook);
    const int key = ask(*row, first);
    set_escape_question(leaving_workbook);
    if (node == last_question_node) mark_complete();   // however the last question is left
    return key;
}

} // namespace workbook
