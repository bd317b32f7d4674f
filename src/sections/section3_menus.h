// Section 3's two menus: the section's menu of six topics (node 23) and the menu of three
// topics that ends its last topic (node 31). A letter chooses at once; Up and Down move
// the highlight round; Enter chooses the highlighted topic; a tick marks each topic seen.
#pragma once

namespace sections {

constexpr int s3_letter_column = 7, s3_letter_width = 3, s3_label_column = 11;
constexpr int s3_mark_column = 5;
constexpr unsigned char s3_mark = 251;
constexpr unsigned char s3_mark_attribute = 0xFC;
constexpr unsigned char s3_highlight = 0xCF, s3_letter_plain = 0x4F;

// Node 23: 'A'..'F' for the topic chosen, 27 for Esc, or a global code.
int section3_menu(int previous);
// Node 31: 'A'..'C', 27 or a global code; Space is refused here.
int section3_sub_menu(int previous);

} // namespace sections
