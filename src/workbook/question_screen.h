// The one layout that every question screen shares: the question in a panel at the top
// left, the answer box at the top right, the comment below, the prompt at the foot; the
// screens that answer with a letter; and a text shown in a box until a key is pressed.
#pragma once
#include "ui/boxes.h"
#include "workbook/question_table.h"

#include <cstdint>

namespace workbook {

constexpr uint8_t panel_attribute = 0xF0;        // black on bright white
constexpr uint8_t blank_attribute = 0x90;        // the workbook's background
constexpr uint8_t prompt_bar_attribute = 0x8F;   // the prompt on row 24
constexpr uint8_t answer_normal = 112, answer_editing = 207;
constexpr int answer_width = 15, answer_column = 54;
constexpr const char* workbook_background = "sec2base.tcp";

struct QuestionBoxes {
    ui::Box question;
    ui::Box answer;    // the first of the two on the expense screens, the second 5 rows lower
    ui::Box comment;
};
inline constexpr QuestionBoxes single_boxes{{3, 4, 43, 6}, {49, 4, 26, 4}, {3, 12, 72, 8}};
inline constexpr QuestionBoxes expense_boxes{{3, 4, 43, 6}, {49, 3, 26, 3}, {3, 13, 72, 8}};
inline constexpr QuestionBoxes choice_boxes{{3, 4, 43, 7}, {49, 4, 26, 4}, {3, 13, 72, 8}};
constexpr int second_answer_offset = 5;

// What a question screen shows besides its field.
struct QuestionText {
    const char* question;
    const char* comment;   // null: none
    bool scrolling;        // the comment scrolls in the comment viewer
    const char* prompt;
};

// Draws the screen, edits the answer of `q` (expense item `item` for the two-field
// descriptor) and returns the key that ended the edit: 13, 133, 27, a key of the
// screen's row such as F5, or a global code.
int question_screen(const QuestionBoxes& boxes, const QuestionText& text, const QuestionDescriptor& q,
                    int item, bool first_screen);

// A question answered with one of two letters, `preset` shown first at (column, row):
// returns the letter chosen (Enter takes the preset) or the key that left the screen.
int choice_screen(const QuestionBoxes& boxes, const QuestionText& text, int column, int row, char preset,
                  char first, char second, bool first_screen);

// The node in a panel over the screen (scrolling in a view with `scroll`) until an
// accepted key; the screen under it comes back. Returns the key.
int info_screen(const ui::Box& box, const char* node, const char* prompt, bool scroll);
// The text state an info screen that does not scroll runs its node in.
void info_text_state(const ui::Box& box);

// The comment panel's caption above its top row, and the text state of a comment that
// does not scroll (the content check lays comments out in it).
void comment_caption(const ui::Box& comment);
void comment_text_state(const ui::Box& comment);

// The prompt bar from the node, and the prompt rows emptied again.
void prompt_line(const char* node);
void prompt_clear();

// Runs a node with the text-mode attribute set first.
void show_in_colour(const char* node, uint8_t attribute);

} // namespace workbook
