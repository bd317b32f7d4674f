// The main menu (node 2): five picture buttons in a column, the description of the
// highlighted one in a panel below, help on F1 and a mark on every part already visited.
// The first visit opens with the animated title and labels; later visits put back the
// screen as it was when the user last picked an item.
#pragma once
#include "ui/boxes.h"

namespace sections {

constexpr int menu_item_count = 5;
constexpr int menu_item_step = 22;      // pixels between the rows of the items

// Where item i's button stands; its outline marks the highlighted item.
constexpr ui::Box menu_item_frame(int item) {
    return {25, static_cast<int16_t>(30 + menu_item_step * item), 19, 17};
}
constexpr ui::Box menu_description_panel = {16, 140, 288, 43};
constexpr ui::Box menu_blink_strip = {152, 190, 100, 8};
constexpr ui::Box menu_help_box = {16, 36, 288, 160};
constexpr ui::Box menu_label_strip = {54, 30, 266, 34};   // first item; moves down per item
// The visited mark, '/', stands left of the button.
constexpr int menu_mark_x = 5;
constexpr int menu_mark_y(int item) { return 37 + menu_item_step * item; }
constexpr int menu_mark_colour = 2;

constexpr int menu_step_pause_ms = 500;
constexpr int menu_blink_count = 3;

// The handler of node 2: '1'..'5' for the item picked, 27 for Esc.
int main_menu(int previous);
// The first visit's title and animated labels.
void menu_opening();

// Marks item 0..4 as visited; the sections call it on entry, so that a part reached
// through the navigation overlay carries its mark too. Other numbers are ignored.
void main_menu_set_visited(int item);
bool main_menu_visited(int item);
int main_menu_current();           // the highlighted item, kept between visits
bool main_menu_first_visit();
bool main_menu_has_saved_screen();

// Start values: item 0, first visit, nothing visited, no saved screen (tests).
void main_menu_state_reset();

} // namespace sections
