// Section 4's paged windows: a panel of up to three pages, Space turning to the next,
// for the section's introduction (node 9) and its first topic (node 11).
#pragma once
#include "ui/boxes.h"

namespace sections {

constexpr ui::Box section4_page_box = {3, 3, 72, 10};
constexpr const char* section4_title_node = "t4-1-title";

// Node 9: Space on the last page leads to the menu, Esc back to the main menu.
int section4_intro(int previous);
// Node 11: only Esc (or a jump code) leaves its last page.
int section4_profile(int previous);

} // namespace sections
