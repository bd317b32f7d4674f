// What the screens of section 5 share: the page start (text mode, the title, the page
// panel), their boxes and colours, the ticks and highlights of their menus, and the key
// tests they all make.
#pragma once
#include "ui/boxes.h"

#include <cstdint>

namespace sections {

constexpr int portfolio_mode_code = 131;   // F4: section 4 opens the fund picker
constexpr int section5_menu_item = 4;      // the main menu's item for this section

constexpr uint8_t page_background = 144, title_colour = 31, page_colour = 240;
constexpr uint8_t highlight_colour = 207, tick_colour = 252, prompt_colour = 143;
constexpr uint8_t tick_char = 251;
constexpr int section5_pause_ms = 500;

constexpr ui::Box page_box = {3, 3, 71, 17};          // nodes 20 and 21
constexpr ui::Box tall_page_box = {3, 3, 71, 18};     // node 22 and the letter
constexpr ui::Box fund_list_box = {3, 3, 71, 18};
constexpr ui::Box fund_description_box = {30, 3, 50, 21};
constexpr ui::Box fund_help_box = {40, 8, 40, 11};
constexpr ui::Box prompt_area = {0, 23, 80, 2};

constexpr const char* section5_title = " Requesting More Information ";
constexpr const char* portfolio_title = " Building Your Retirement Portfolio ";

enum class PageOrder {
    title_then_box,   // node 20: pause, title, pause, panel
    box_then_title,   // node 21: panel, pause, title, pause
    no_pause,         // node 22
};
// Text mode, the page background, the title and the page panel (with shadow); outside
// section-4 mode section 5 is marked visited in the main menu.
void section5_page_start(PageOrder order, const ui::Box& box, bool portfolio_mode);

// A tick (or a blank) at column 5 of `row`.
void put_tick(int row, bool on, uint8_t attribute);
// The menus' highlight: the 3 cells from column 7 and `width` cells from `column`.
void menu_highlight(int row, int column, int width, uint8_t attribute);

constexpr bool is_jump_code(int code) { return code >= 193 && code <= 215; }
// The key upper-cased (letters only).
constexpr int key_upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

} // namespace sections
