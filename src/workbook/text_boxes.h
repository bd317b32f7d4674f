// The boxes that the workbook's screens give their texts, kept in one place so that the
// content check lays each text out in the box its screen draws.
#pragma once
#include "ui/boxes.h"

#include <cstdint>

namespace workbook {

// Messages (message_box): a double frame, the text from its first row inside.
inline constexpr ui::Box message_area{19, 6, 40, 10};
constexpr uint8_t message_attribute = 15;
// The question of the save and Escape dialogs (ChoiceBox).
inline constexpr ui::Box choice_area{19, 6, 40, 9};
// The title of the directory and file-name dialog.
inline constexpr ui::Box dialog_area{5, 10, 70, 8};
// The scrolling view inside a panel (the comment viewer, the scrolling info screens):
// three columns in from its left side, four narrower, inside its top and bottom rows.
constexpr ui::Box panel_view(const ui::Box& b) {
    return {static_cast<int16_t>(b.x + 3), static_cast<int16_t>(b.y + 1), static_cast<int16_t>(b.width - 4),
            static_cast<int16_t>(b.height - 2)};
}
// Rows of a node scrolled in a question's comment viewer or in an info screen.
constexpr int comment_lines = 100;
constexpr int info_lines = 100;

// The info screens (info_screen): a panel and the node in it.
inline constexpr ui::Box workbook_help_box{2, 3, 74, 17};       // the workbook's help (F1), scrolling
inline constexpr ui::Box items_intro_box{25, 7, 33, 15};        // the itemized expenses explained
inline constexpr ui::Box security_foot_box{17, 6, 47, 15};      // the Social Security footnote
inline constexpr ui::Box options_box{25, 7, 33, 15};            // the results' options explained
inline constexpr ui::Box footnote_box{10, 6, 61, 16};           // the note on the method, scrolling
// The workbook's title page and its start screen.
inline constexpr ui::Box workbook_title_panel{3, 3, 72, 15};
inline constexpr ui::Box workbook_intro_panel{20, 3, 39, 11};
// The yearly total of the itemized expenses.
inline constexpr ui::Box items_total_box{20, 6, 41, 7};
// The help panel over the spreadsheet.
inline constexpr ui::Box spreadsheet_help_panel{25, 5, 33, 17};

} // namespace workbook
