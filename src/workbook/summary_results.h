// The workbook's results after the last question: the capital needed at retirement
// (node 89) and, for both ways of drawing the tax-deferred savings, the savings still
// needed and the share of income to save (node 90), shown from the record after the
// calculation. The spreadsheet (summary_spreadsheet.h) redraws the same page.
#pragma once
#include "base/keyboard.h"
#include "ui/boxes.h"

#include <array>
#include <cstdint>

namespace workbook {

using ui::key_f4;
using ui::key_f7;

inline constexpr ui::Box results_box{3, 3, 72, 17};
constexpr int results_text_top = 4, results_text_bottom = 8;   // the text rows above the charts
constexpr uint8_t lump_sum_colour = 207, periodic_colour = 176;
// Each variant's savings figure on its row, and the words under it (the surplus or the
// shortfall text), flowed from its column over result_text_width columns, down to the
// percentage's row.
constexpr int results_savings_row = 12, results_percent_row = 16;
constexpr int result_text_width = 21;
inline constexpr std::array<int16_t, 2> result_text_columns = {29, 53};
constexpr const char* lump_sum_chart = "prs.tcl";
constexpr const char* periodic_chart = "prs2.tcl";

// What show_results gives.
constexpr int results_shown = 0, results_failed_quietly = 1, results_refused = 2;

// Runs the calculation of `variant` (0 one-time, 1 periodic withdrawal) and shows its
// results in its column: 0 shown; 1 the calculation failed and no message was asked for
// (the column is erased); 2 a failure message was shown, or the workbook is incomplete.
// `after_edit` keeps the result text when its case did not change.
int show_results(int variant, bool messages, bool after_edit);

// Blanks the text rows above the charts (columns 4 to 71).
void blank_results_text();

// The results page as node 90 leaves it, drawn at once: background, panel, both charts
// and their headings (the values are left to show_results).
void draw_results_page();

int results_intro(int previous);   // node 89: 32 the results page, 27 leaves, 0 the questions
int results_page(int previous);    // node 90: 0 the options, 131 the questions

void summary_state_reset();        // tests: the result-text memory as at start

} // namespace workbook
