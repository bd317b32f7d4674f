/*
 * Draws a question with three items over the current screen, and puts the screen and text state
 * back on destruction. The caller drives it in a loop: highlight, read a key, then offer the key
 * to pick or move. Those two repaint only the item being left, so the newly selected one stays
 * plain until highlight or mark_chosen is called.
 */
#include "workbook/choice_box.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "text/text_windows.h"
#include "ui/panels.h"
#include "workbook/text_boxes.h"

namespace workbook {

namespace {

constexpr uint8_t plain = 240, highlighted = 207, chosen = 112;
// Items on rows 10..12, each a bar across the inside of the box.
constexpr int first_item_row = 10, item_column = 21, item_width = 36;

// Returns 0, the first selection, so that it can run as the initializer of selected_: the cursor
// is read and hidden before the two saved areas are taken, and nothing later resets the row and
// column.
int remember_cursor(int& row, int& column) {
    text::cursor_get(row, column);
    display::cursor_hide();
    return 0;
}

} // namespace

ChoiceBox::ChoiceBox(const ChoiceNodes& nodes)
    : nodes_(nodes), kept_text_(text::txt_state()),
      selected_(remember_cursor(kept_row_, kept_column_)), under_box_(choice_area), under_prompt_(prompt_area) {
    prompt_reset();
    prompt_set(nodes_.prompt_line);
    ui::text_box(choice_area, plain, ui::frame_double);
    node_in_box(nodes_.question, choice_area, 1, plain);
    for (int i = 0; i < item_count; ++i) show_item(i, plain);
    ui::key_flush();
}

ChoiceBox::~ChoiceBox() {
    // under_box_ and under_prompt_ draw the screen back after this body; the cursor
    // and the text state are the caller's again.
    text::txt_state() = kept_text_;
    // The position comes back, but the cursor stays hidden.
    display::cursor_move(kept_row_, kept_column_);
    display::cursor_hide();
}

void ChoiceBox::show_item(int item, uint8_t attribute) {
    const int row = first_item_row + item;
    display::cell_fill(item_column, row, item_width, 1, ' ', attribute);
    // The bar's frame row lies one above the item, so text row 1 falls on the item itself: item 0
    // has its bar at row 9 and its text on row 10.
    const ui::Box bar{static_cast<int16_t>(item_column - 1), static_cast<int16_t>(row - 1),
                      static_cast<int16_t>(item_width + 2), 3};
    node_in_box(nodes_.items[item], bar, 1, attribute);
}

void ChoiceBox::highlight() { show_item(selected_, highlighted); }

void ChoiceBox::mark_chosen() { show_item(selected_, chosen); }

bool ChoiceBox::move(int key) {
    if (key != ui::key_up && key != ui::key_down) return false;
    show_item(selected_, plain);
    // Up adds 2 instead of subtracting 1, which keeps the remainder from going negative: from item
    // 0, (0 + 2) % 3 gives 2.
    selected_ = (selected_ + (key == ui::key_up ? item_count - 1 : 1)) % item_count;
    return true;
}

bool ChoiceBox::pick(int key) {
    if (key < '1' || key >= '1' + item_count) return false;
    show_item(selected_, plain);
    selected_ = key - '1';
    return true;
}

void ChoiceBox::show_prompt_line() { prompt_set(nodes_.prompt_line); }

} // namespace workbook
