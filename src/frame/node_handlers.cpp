/*
 * Builds, at compile time, the table that maps a node number to the function running that node's
 * screen. Single screens are assigned one by one, while the run of workbook question nodes is
 * filled from a template instantiated once per number. Some workbook entries go through a wrapper
 * that first records a visit for the main menu. The graph driver copies the finished table and
 * calls an entry with the previous result code.
 */
#include "frame/node_handlers.h"

#include "sections/closing.h"
#include "sections/intro.h"
#include "sections/main_menu.h"
#include "sections/section5_literature.h"
#include "sections/section5_sender.h"
#include "sections/section1_menu.h"
#include "sections/section1_topics.h"
#include "sections/section3_charts.h"
#include "sections/section3_menus.h"
#include "sections/section3_pages.h"
#include "sections/section3_topics.h"
#include "sections/section4_menus.h"
#include "sections/section4_pages.h"
#include "sections/section4_topics.h"
#include "workbook/workbook_load.h"
#include "workbook/report.h"
#include "workbook/summary_options.h"
#include "workbook/summary_results.h"
#include "workbook/summary_spreadsheet.h"
#include "workbook/question_nodes.h"
#include "workbook/workbook_section.h"

#include <utility>

namespace frame {

namespace {

constexpr int workbook_menu_item = 1;   // the workbook is the main menu's second part

// The workbook's entry screens count as a visit to it on the main menu.
template <NodeHandler Screen>
int visiting_workbook(int previous) {
    // Marked before the screen runs, so the mark stands whatever code the screen returns. Because
    // Screen is a template argument, the wrapper remains a plain function that fits NodeHandler.
    sections::main_menu_set_visited(workbook_menu_item);
    return Screen(previous);
}

// The fold expression writes one entry for each N, at first_question_node + N. Each gets its own
// instantiation of question_handler, which carries the node number, since the call itself passes
// only the previous code.
template <std::size_t... N>
constexpr void add_questions(std::array<NodeHandler, node_count>& h, std::index_sequence<N...>) {
    ((h[workbook::first_question_node + N] = workbook::question_handler<workbook::first_question_node + int(N)>),
     ...);
}

// A screen's handler goes in here once the screen exists; until then its node ends the
// run when the driver reaches it.
constexpr std::array<NodeHandler, node_count> built_handlers() {
    // The braces set every entry to nullptr, so a node not assigned below counts as having no
    // handler.
    std::array<NodeHandler, node_count> h{};
    h[1] = sections::intro_screen;
    h[2] = sections::main_menu;
    h[3] = sections::closing_screen;
    h[20] = sections::letter_intro;
    h[21] = sections::literature_menu;
    h[22] = sections::fund_and_letter;
    h[4] = sections::section1_menu;
    h[5] = sections::section1_topic1;
    h[6] = sections::section1_topic2;
    h[7] = sections::section1_topic3;
    h[8] = sections::section1_topic4;
    h[23] = sections::section3_menu;
    h[24] = sections::risk_tolerance;
    h[25] = sections::time_horizon;
    h[26] = sections::diversification;
    h[27] = sections::chart_studies;
    h[28] = sections::sample_mixes;
    h[29] = sections::fund_pages;
    h[30] = sections::averaging_page;
    h[31] = sections::section3_sub_menu;
    h[32] = sections::company_plans;
    h[33] = sections::retirement_accounts;
    h[34] = sections::fund_checklist;
    h[9] = sections::section4_intro;
    h[10] = sections::section4_menu;
    h[11] = sections::section4_profile;
    h[12] = sections::section4_sub_menu;
    h[13] = sections::risk_return_topic;
    h[14] = sections::risk_return_chart;
    h[15] = sections::asset_mix_topic;
    h[16] = sections::asset_mix_chart;
    h[17] = sections::time_horizon_topic;
    h[18] = sections::time_horizon_chart;
    h[19] = sections::portfolio_topic;
    h[41] = workbook::workbook_load;
    h[89] = visiting_workbook<workbook::results_intro>;
    h[90] = workbook::results_page;
    h[91] = workbook::options_line;
    h[92] = workbook::options_text;
    h[93] = workbook::results_footnote;
    h[94] = workbook::report_node;
    h[95] = workbook::results_save;
    h[96] = visiting_workbook<workbook::spreadsheet_view>;
    h[97] = workbook::spreadsheet_edit;
    h[98] = workbook::spreadsheet_save;
    h[35] = visiting_workbook<workbook::workbook_title>;
    h[36] = visiting_workbook<workbook::workbook_entered>;
    h[37] = workbook::workbook_intro;
    h[38] = workbook::workbook_start_menu;
    h[39] = workbook::workbook_select_dir;
    h[40] = workbook::workbook_help;
    h[42] = workbook::workbook_loaded_menu;
    h[43] = workbook::workbook_summary_gate;
    h[44] = visiting_workbook<workbook::workbook_new>;
    // Both ends of the range belong to it, hence the + 1: nodes 50 to 52 would need the three
    // offsets 0, 1 and 2.
    add_questions(h, std::make_index_sequence<workbook::last_question_node - workbook::first_question_node + 1>{});
    return h;
}

} // namespace

// constinit requires the table to be complete before any dynamic initialisation. The driver's
// global state copies it from another source file, where the order of initialisers would otherwise
// not be fixed.
constinit const std::array<NodeHandler, node_count> node_handlers = built_handlers();

} // namespace frame
