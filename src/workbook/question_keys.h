// The keys of the question screens: the key reader that the question fields read through
// (Esc asks whether to leave, F8 saves, the arrow and page keys scroll the comment), and
// the scrolling comment it drives.
#pragma once
#include "base/keyboard.h"
#include "ui/boxes.h"

namespace workbook {

using ui::key_f3;
using ui::key_f5;
using ui::key_f6;
using ui::key_f8;
using ui::key_left;
using ui::key_right;
using ui::key_pgup;
using ui::key_pgdn;
constexpr bool jump_code(int key) { return key >= 193 && key <= 215; }   // a topic of the overlay

// The question the Escape dialog asks on the screens that follow (escape_dialog.h).
void set_escape_question(const char* node);

// The key hook of the question fields: the next key for the field, after the
// workbook's own keys have been handled.
int workbook_key_filter();

// The scrolling comment: -1 opens it on `node` inside `box` (and allows the four
// scrolling keys), -2 closes it, any other value is a key that scrolls it.
void comment_viewer(int command, const ui::Box& box, const char* node);
bool comment_viewer_open();

} // namespace workbook
