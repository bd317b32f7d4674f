/*
 * Runs a question from the first paint to the key that ends it: question, answer, comment and
 * prompt are drawn in turn with pauses between, the answer is taken, and one closing routine drops
 * the key hook, cursor and prompt. Questions with fields write into the record through pointers
 * taken from their descriptor, while letter questions only return the letter. The text nodes share
 * one text-mode state, so a position that depends on a box is set just before its node runs. Info
 * boxes save the cells they cover and put them back before returning.
 */
#include "workbook/question_screen.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/edit_field.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "ui/scroll_view.h"
#include "workbook/calculation.h"
#include "workbook/question_check.h"
#include "workbook/question_keys.h"
#include "workbook/save_dialog.h"
#include "workbook/text_boxes.h"

#include <cctype>
#include <initializer_list>

namespace workbook {

namespace {

constexpr int text_mode = 0;
constexpr int first_pause_ms = 500, next_pause_ms = 250, info_pause_ms = 500;
constexpr int shadow = 1;
constexpr ui::Box prompt_rows{0, 23, 80, 2};
constexpr uint8_t help_attribute = 0x80, bar_attribute = 0xCF;

void step_pause(bool first) { ui::key_pause(first ? first_pause_ms : next_pause_ms); }

void blank(int x, int y, int width, int height) {
    display::cell_fill(x, y, width, height, ' ', blank_attribute);
}

// Steps 1 to 5: the question, the answer box (or two), the comment and the prompt.
void draw_screen(const QuestionBoxes& boxes, const QuestionText& text, bool two_fields, bool first) {
    display::display_switch(text_mode);
    step_pause(first);

    const ui::Box& q = boxes.question;
    text::show_node("t2-question-str");
    // The panel and its shadow, and the row below, where a taller panel left its shadow.
    blank(q.x, q.y, q.width + 2, q.height + 2);
    ui::panel_draw(q, panel_attribute, shadow);
    text::show_node("t2-question-setup");
    text::show_node(text.question);
    step_pause(first);

    const ui::Box& a = boxes.answer;
    if (two_fields) {
        // Clears both boxes in one go, with the row above and the last shadow: for expense_boxes
        // (y 3, height 3) this is rows 2 to 11, where the second panel takes rows 8 to 10 and its
        // shadow row 11.
        blank(a.x, a.y - 1, a.width + 2, 2 * a.height + 4);
        ui::panel_draw(a, panel_attribute, shadow);
        ui::panel_draw({a.x, static_cast<int16_t>(a.y + second_answer_offset), a.width, a.height},
                       panel_attribute, shadow);
        text::txt_state().row = static_cast<int16_t>(a.y - 1);
        text::show_node("t2-dbl-answer-str");
    } else {
        blank(a.x, a.y - 1, a.width + 2, 2 * a.height);
        ui::panel_draw(a, panel_attribute, shadow);
        text::show_node("t2-answer-str");
    }
    text::show_node("t2-answer-setup");
    step_pause(first);

    const ui::Box& c = boxes.comment;
    // Blanked even when there is no comment, so that the previous screen's panel does not stay.
    // With single_boxes this starts at row 11, the shadow row of a second expense box, which the
    // single answer's blank (rows 3 to 10) does not reach.
    blank(c.x, c.y - 1, c.width + 2, c.height + 2);
    if (text.comment) {
        ui::panel_draw(c, panel_attribute, shadow);
        comment_caption(c);
        if (text.scrolling) {
            comment_viewer(-1, c, text.comment);
        } else {
            comment_text_state(c);
            text::show_node(text.comment);
        }
    }
    step_pause(first);

    prompt_line(text.prompt);
    step_pause(first);
}

// Steps 8 and 9.
int finish_screen(int key, bool first) {
    // Question and choice screens both leave through here whatever key ended them, so the filter
    // hook does not outlive the edit. The viewer gets its -2 call even when no comment was
    // scrolling.
    ui::set_fld_key_hook(nullptr);
    display::cursor_hide();
    comment_viewer(-2, {}, nullptr);
    step_pause(first);
    prompt_clear();
    return key;
}

// The row follows the box but the column is fixed: 54 with width 15 covers columns 54 to 68,
// inside answer boxes that span 49 to 74. Moving a box sideways means changing answer_column too.
ui::Field answer_field(int row, int16_t format, int16_t decimals, void* variable) {
    ui::Field f;
    f.width = answer_width;
    f.column = answer_column;
    f.row = static_cast<int16_t>(row);
    f.text_flag = 0;
    f.normal_attr = answer_normal;
    f.edit_attr = answer_editing;
    f.type = format;
    f.exit_hook = answer_check;
    f.decimals = decimals;
    f.variable = variable;
    f.right = ui::nav_cursor;
    f.left = ui::nav_cursor;
    f.enter = ui::nav_leave;
    // Separators everywhere but in percentages; the dollar sign shows in the real types.
    f.flags = format == format_percent ? 0 : static_cast<int16_t>(ui::fld_commas | ui::fld_dollar);
    return f;
}

// F8 ends the edit once the typed answer has passed its check and is stored; the save
// dialog then saves it, and the edit starts again on the answer as stored. A topic chosen
// in the save dialog ends the screen. `before_save` brings what derives from the answer
// up to date first.
template <class Edit>
int edit_saving_on_f8(Edit edit, void (*before_save)() = nullptr) {
    // Remembers whether F8 was already accepted, so that the end of the function removes it from
    // the key set only if it was added here.
    const bool f8_allowed = ui::key_set_has(key_f8);
    ui::key_set_add(key_f8);
    int key = 0;
    for (;;) {
        key = edit();
        if (key != key_f8) break;
        if (before_save) before_save();
        const int saved = save_dialog();
        // Only a topic code replaces F8 as the screen's key; any other result of the dialog is
        // dropped and the loop edits again.
        if (jump_code(saved)) {
            key = saved;
            break;
        }
    }
    if (!f8_allowed) ui::key_set_remove(key_f8);
    return key;
}

int edit_single(const ui::Box& a, const QuestionDescriptor& q) {
    const ui::Field table[2] = {answer_field(a.y + 1, q.format, q.decimals, question_variable(q)), ui::Field{}};
    return edit_saving_on_f8([&] {
        const int key = ui::edit_field(table, 0);
        // Repaints the answer in its normal colours before the save dialog can open over it.
        ui::disp_normal_field(table[0]);
        return key;
    });
}

// The expense item now and in retirement: Enter, Tab and the arrows go from the first
// to the second, Enter on the second ends the pair.
int edit_pair(const ui::Box& a, const QuestionDescriptor& q, int item) {
    // No count is passed along with the table, so the empty Field must stay last to close it.
    ui::Field table[3] = {answer_field(a.y + 1, q.format, q.decimals, question_variable(q, item)),
                          answer_field(a.y + 1 + second_answer_offset, q.format, q.decimals,
                                       question_second_variable(q, item)),
                          ui::Field{}};
    for (int i = 0; i < 2; ++i) {
        const int16_t other = static_cast<int16_t>(1 - i);
        table[i].up = table[i].down = table[i].tab = table[i].backtab = other;
    }
    // Replaces the nav_leave that answer_field gave both fields; the second one keeps it.
    table[0].enter = 1;
    ui::disp_field_set(table);
    int16_t index = 0;
    // A file saved here holds the yearly total of the items as they are now, as leaving
    // the screen with Enter would make it.
    return edit_saving_on_f8([&] { return ui::do_field_set(table, index); },
                             [] { calculate(calc_refresh); });
}

} // namespace

void comment_caption(const ui::Box& c) {
    text::TextModeState& t = text::txt_state();
    t.column = static_cast<int16_t>(c.x + 2);
    t.row = static_cast<int16_t>(c.y - 1);
    text::show_node("t2-comment-str");
}

void comment_text_state(const ui::Box& c) {
    text::txt_state().row = static_cast<int16_t>(c.y + 1);
    text::show_node("t2-comment-setup");
}

void prompt_line(const char* node) {
    if (node) text::setup_txt_ui(node, prompt_bar_attribute, 0);
    else prompt_clear();
}

// Row 23 returns to the workbook background and the bottom row to an empty bar; together they are
// the prompt_rows that info_screen saves.
void prompt_clear() {
    blank(0, 23, 80, 1);
    text::txt_clear_bottom(prompt_bar_attribute, 0);
}

// The former attribute is not put back here, so a caller that needs it must set it again.
void show_in_colour(const char* node, uint8_t attribute) {
    text::txt_state().attribute = attribute;
    text::show_node(node);
}

int question_screen(const QuestionBoxes& boxes, const QuestionText& text, const QuestionDescriptor& q,
                    int item, bool first_screen) {
    const bool two_fields = q.tag == tag_two_fields;
    draw_screen(boxes, text, two_fields, first_screen);
    ui::set_fld_key_hook(workbook_key_filter);
    // The fields carry no range or cross-field check of their own, so the descriptor is made
    // current before the edit starts.
    set_current_question(&q);
    const int key = two_fields ? edit_pair(boxes.answer, q, item) : edit_single(boxes.answer, q);
    return finish_screen(key, first_screen);
}

int choice_screen(const QuestionBoxes& boxes, const QuestionText& text, int column, int row, char preset,
                  char first, char second, bool first_screen) {
    draw_screen(boxes, text, false, first_screen);
    display::cell_put(static_cast<uint8_t>(preset), answer_editing, row, column, 1);
    display::cursor_set_shape(display::cursor_underline);
    display::cursor_move(row, column);
    for (;;) {
        int key = workbook_key_filter();
        // Enter becomes the preset before the comparison, so it takes the same path as typing that
        // letter.
        if (key == ui::key_enter) key = preset;
        // Key codes from 128 up, such as 133, pass unchanged. A typed y (121) becomes Y (89), so
        // `first` and `second` must be given in upper case.
        if (key < 128) key = std::toupper(key);
        if (key == first || key == second) {
            display::cell_put(static_cast<uint8_t>(key), answer_normal, row, column, 1);
            return finish_screen(key, first_screen);
        }
        if (jump_code(key) || ui::key_set_has(key)) return finish_screen(key, first_screen);
        ui::key_refuse();
    }
}

// Keeps the text four columns in from either side: a box at x 10 with width 60 gets margins 14 and
// 66.
void info_text_state(const ui::Box& box) {
    text::TextModeState& t = text::txt_state();
    t.left_margin = t.column = static_cast<int16_t>(box.x + 4);
    t.right_margin = static_cast<int16_t>(box.x + box.width - 4);
    t.row = static_cast<int16_t>(box.y + 1);
    t.attribute = panel_attribute;
}

int info_screen(const ui::Box& box, const char* node, const char* prompt, bool scroll) {
    // Both records are taken before anything is drawn, since prompt_clear and panel_draw overwrite
    // the cells they hold.
    display::CellRecordPtr under_box(ui::box_save(box, shadow));
    display::CellRecordPtr under_prompt(
        display::tcp_get(prompt_rows.x, prompt_rows.y, prompt_rows.width, prompt_rows.height));
    prompt_clear();
    ui::panel_draw(box, panel_attribute, shadow);
    int key;
    if (scroll) {
        for (int k : {key_pgup, key_pgdn, ui::key_up, ui::key_down}) ui::key_set_add(k);
        const ui::Box v = panel_view(box);
        key = ui::scroll_view(v.x, v.y, v.width, v.height, panel_attribute, info_lines, 0,
                              prompt, help_attribute, node, nullptr, ui::viewer_scroll_bar, bar_attribute, 0);
    } else {
        // The node runs on a changed text state; the copy gives the screen underneath its own
        // margins, position and colour back.
        const text::TextModeState kept = text::txt_state();
        info_text_state(box);
        text::show_node(node);
        text::txt_state() = kept;
        prompt_line(prompt);
        key = ui::nav_key_get();
    }
    prompt_clear();
    ui::key_pause(info_pause_ms);
    display::tcp_disp(under_box.get(), 0, display::tcp_plain);
    display::tcp_disp(under_prompt.get(), 0, display::tcp_plain);
    under_box.reset();
    under_prompt.reset();
    ui::key_pause(info_pause_ms);
    return key;
}

} // namespace workbook
