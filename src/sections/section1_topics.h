// The four topic screens of section 1 (nodes 5 to 8), in graphics mode: why to start
// now, how much income retirement needs, where it comes from, and how savings grow.
// Each starts on its first page; Space goes on, F3 shows a footnote, Esc goes back to the
// section menu, and F9 reaches any topic through the navigation overlay.
#pragma once
#include "ui/boxes.h"

namespace sections {

// Node 5: the table of what starting early is worth.
constexpr ui::Box topic1_row_items[] = {
    {9, 84, 62, 9}, {72, 84, 68, 9}, {141, 84, 63, 9}, {205, 84, 47, 9}, {254, 84, 54, 9},
};
constexpr int topic1_row_count = 5;   // the table's rows, which Up and Down highlight
constexpr ui::Box topic1_tab_page1 = {0, 181, 160, 10}, topic1_tab_page2 = {0, 181, 240, 10};
constexpr ui::Box topic1_help_saved = {0, 175, 320, 25}, topic1_help_box = {60, 60, 200, 120};
// What the first page clears after its note, and the second page before its texts.
constexpr ui::Box topic1_note_clear = {8, 143, 305, 21}, topic1_page2_clear = {0, 143, 320, 57};

// Node 6: the income to aim for.
constexpr ui::Box topic2_help_box = {0, 116, 190, 60}, topic2_tab_page2 = {0, 181, 120, 10};
constexpr ui::Box topic2_help_saved = {0, 176, 319, 24};
// What the second page clears of the first: the first page's text, and the prompt.
constexpr ui::Box topic2_text_clear = {150, 26, 170, 115}, page2_prompt_clear = {0, 185, 320, 15};

// Node 7: the sources of retirement income.
constexpr ui::Box topic3_help_box = {0, 136, 190, 40}, topic3_tab_page2 = {0, 181, 160, 10};
constexpr ui::Box topic3_help_saved = {0, 176, 319, 24};

// Node 8: the growth chart and its two call-outs.
constexpr ui::Box topic4_callout1 = {106, 44, 214, 59}, topic4_callout2 = {46, 112, 274, 63};
constexpr ui::Box topic4_help_box = {106, 92, 214, 79}, topic4_help_saved = {0, 185, 320, 15};

// The handlers: 32 after the second page (nodes 5 to 7), 27 for Esc, or a global code.
int section1_topic1(int previous);
int section1_topic2(int previous);
int section1_topic3(int previous);
int section1_topic4(int previous);

} // namespace sections
