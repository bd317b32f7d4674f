// Section 4's lettered menus: three topics A to C in a panel, marked once visited, for
// the section (node 10) and for its second topic (node 12).
#pragma once
#include "ui/boxes.h"

namespace sections {

constexpr ui::Box section4_menu_box = {3, 3, 72, 13};
constexpr int section4_menu_first_row = 7;
constexpr int section4_mark_column = 5, section4_sub_mark_column = 17;
constexpr unsigned char section4_mark = 251;
constexpr unsigned char section4_mark_attribute = 0xFC;

// Node 10: 'A', 'B', 'C' for the topic chosen, 27 back to the main menu.
int section4_menu(int previous);
// Node 12: 'A', 'B', 'C' for the sub-topic chosen, 27 back to node 10.
int section4_sub_menu(int previous);

} // namespace sections
