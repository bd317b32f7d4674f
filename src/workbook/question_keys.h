// The keys of the question screens: the key reader that the question fields read through
// (Esc asks whether to leave, F8 saves, the arrow and page keys scroll the comment), and
// the scrolling comment it drives.
#pragma once
#include "ui/boxes.h"

namespace workbook {

constexpr int key_f3 = 130, key_f5 = 132, key_f6 = 133, key_f8 = 135;
constexpr int key_left = 170, key_right = 171, key_pgup = 174, key_pgdn = 175;
constexpr bool jump_code(int key) { return key >= 193 && key <= 215; }   // a topic of the overlay

// The key hook of the question fields: the next key for the field, after the
// workbook's own keys have been handled.
int workbook_key_filter();

// The scrolling comment: -1 opens it on `node` inside `box` (and allows the four
// scrolling keys), -2 closes it, any other value is a key that scrolls it.
void comment_viewer(int command, const ui::Box& box, const char* node);
bool comment_viewer_open();

} // namespace workbook
