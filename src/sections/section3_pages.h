// Section 3's later screens: three sample mixes to compare (node 28, with a note on F3),
// three pages (node 29), a page with a note on F3 (node 30), and the three topics of the
// second menu: two pages (nodes 32 and 33) and a scrolling page (node 34).
#pragma once
#include "ui/boxes.h"

namespace sections {

constexpr ui::Box s3_mix_intro_panel = {16, 12, 44, 11};
constexpr ui::Box s3_mix_note_panel = {16, 10, 44, 12};
constexpr int s3_mix_count = 3;

int sample_mixes(int previous);       // node 28: Space on, Esc back
int fund_pages(int previous);         // node 29: Space after the third page, Esc back
int averaging_page(int previous);     // node 30: Space on, Esc back
int company_plans(int previous);      // node 32: Esc back to the second menu
int retirement_accounts(int previous);// node 33
int fund_checklist(int previous);     // node 34

} // namespace sections
