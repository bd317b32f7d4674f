// The first two screens of section 5: the introduction (node 20) and the literature menu
// (node 21), where the user ticks the prospectuses and publications wanted.
#pragma once

namespace sections {

constexpr int literature_first_row = 8;
constexpr int literature_label_column = 11;

// Node 20: 32 leads on to the literature menu, 27 back to the main menu.
int letter_intro(int code);
// Node 21: Enter ticks an entry; 32 leads on to the funds and the letter, 27 back.
int literature_menu(int code);

} // namespace sections
