// The places the program's screens give their text nodes, for the fit check. The boxes
// are the screens' own constants; the steps before a node are those of the screen (the
// set-up nodes it runs and the text state it sets), written here as the screen does them.
#include "common/fit_check.h"

#include <algorithm>
#include <cstdio>

#include "display/cell_picture.h"
#include "sections/section5_fund_list.h"
#include "sections/section5_fund_table.h"
#include "sections/section5_page.h"
#include "sections/intro.h"
#include "sections/main_menu.h"
#include "sections/section1_topics.h"
#include "sections/section3_charts.h"
#include "sections/section3_pages.h"
#include "sections/section3_screen.h"
#include "sections/section3_topics.h"
#include "sections/section4_menus.h"
#include "sections/section4_pages.h"
#include "sections/section_charts.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/nav_overlay.h"
#include "ui/scroll_view.h"
#include "workbook/dialog_screen.h"
#include "workbook/question_nodes.h"
#include "workbook/question_screen.h"
#include "workbook/summary_results.h"
#include "workbook/text_boxes.h"

namespace tools {

namespace {

using ui::Box;

constexpr Box inside(const Box& b) {
    return {static_cast<int16_t>(b.x + 1), static_cast<int16_t>(b.y + 1), static_cast<int16_t>(b.width - 2),
            static_cast<int16_t>(b.height - 2)};
}

text::TextModeState& pen() { return text::txt_state(); }

// A question in its panel: the question's set-up nodes, then the node.
FitPlace question(const workbook::QuestionBoxes& boxes, const char* which) {
    FitPlace p;
    p.area = inside(boxes.question);
    p.screen = std::string("the question panel of ") + which;
    p.before = [] {
        text::show_node("t2-question-str");
        text::show_node("t2-question-setup");
    };
    return p;
}

// A plain comment in its panel under the caption "WHY WE ASK".
FitPlace comment(const workbook::QuestionBoxes& boxes, const char* which) {
    FitPlace p;
    p.area = inside(boxes.comment);
    p.screen = std::string("the comment panel of ") + which;
    const Box c = boxes.comment;
    p.before = [c] {
        workbook::comment_caption(c);
        workbook::comment_text_state(c);
    };
    return p;
}

// A scrolling text in a view `view_width` columns wide, with its scroll bar.
FitPlace scrolling(int view_width, int rows, uint8_t attribute, const char* screen) {
    FitPlace p;
    p.mode = FitMode::text_scroll;
    p.shown_width = ui::scroll_shown_width(view_width, true);
    p.buffer_rows = rows;
    p.area = {0, 0, static_cast<int16_t>(p.shown_width), static_cast<int16_t>(rows)};
    p.attribute = attribute;
    p.screen = screen;
    return p;
}

// As node_in_box runs a node: flowed from the box's row `first_row`, two columns in from
// each side of the frame.
FitPlace in_box(const Box& box, int first_row, uint8_t attribute, const char* screen) {
    FitPlace p;
    p.area = inside(box);
    p.screen = screen;
    p.before = [box, first_row, attribute] { workbook::node_in_box_state(box, first_row, attribute); };
    return p;
}

// An info screen that is not scrolled: the node in the panel, 4 columns in, from its
// first row inside.
FitPlace info(const Box& box, const char* screen) {
    FitPlace p;
    p.area = inside(box);
    p.screen = screen;
    p.before = [box] { workbook::info_text_state(box); };
    return p;
}

// A panel whose node places its own text.
FitPlace panel(const Box& box, const char* screen) {
    FitPlace p;
    p.area = inside(box);
    p.screen = screen;
    return p;
}

// The text overlay's description of a section: cleared from the panel's row under the
// title down to the picture of the section icons.
FitPlace overlay_description() {
    FitPlace p;
    p.area = {ui::nav_text_description_x, ui::nav_text_description_y, ui::nav_text_description_width, 0};
    p.screen = "the overlay's description area";
    p.measure = [](Box& area) {
        const display::CellRecordPtr base(display::tcp_load("navbase.tcl"));
        area.height = static_cast<int16_t>(base ? base->y() - area.y : 0);
    };
    p.before = [] { text::show_node("nav-text-setup-menu"); };
    return p;
}

// A fund's name and description in the description box, as the fund list flows them,
// with the longer of the two ordering hints.
FitPlace fund_description() {
    using namespace sections;
    FitPlace p;
    p.area = inside(fund_description_box);
    p.screen = "the fund description box";
    p.before = [] { text::show_node("fund_description_setup"); };
    p.draw = [](const SourceNode& node) {
        int category = 0, fund = 0;
        if (std::sscanf(node.name.c_str(), "fund-%d-%d", &category, &fund) != 2) return;
        fund_texts_reset();
        const auto flow = [](const std::string& s, uint8_t attribute) {
            text::TextModeState& t = pen();
            text::txt_flow(t.column, t.row, attribute, s.c_str(), static_cast<int>(s.size()), 0, nullptr);
        };
        const std::string hint = std::string(section5_order_hint).size() > std::string(portfolio_order_hint).size()
                                     ? section5_order_hint
                                     : portfolio_order_hint;
        flow(fund_name(category - 1, fund - 1), tick_colour);
        text::txt_newline();
        text::txt_newline();
        flow(sections::fund_description(category - 1, fund - 1), page_colour);
        flow(hint, page_colour);
    };
    return p;
}

// Graphics: the pixels a text may set.
FitPlace pixels(const Box& area, const char* screen) {
    FitPlace p;
    p.mode = FitMode::graphics;
    p.area = area;
    p.screen = screen;
    return p;
}

// The white inside of a framed graphics box (gfx_frame_box fills it 4 pixels in).
constexpr Box framed(const Box& b) {
    return {static_cast<int16_t>(b.x + 4), static_cast<int16_t>(b.y + 4), static_cast<int16_t>(b.width - 8),
            static_cast<int16_t>(b.height - 8)};
}

// A box cut off above the prompt line's tab, one pixel clear of its top line.
constexpr Box above_tab(const Box& b) {
    return {b.x, b.y, b.width, static_cast<int16_t>(text::gfx_tab_top - 1 - b.y)};
}

constexpr Box whole_screen = {0, 0, 320, 200};

} // namespace

std::vector<FitRule> fit_rules() {
    using namespace workbook;
    std::vector<FitRule> r;
    const std::string wb = "calvo2.res";

    // The questions and their comments.
    r.push_back({wb, "t2-2.2-12b.*-quest", question(expense_boxes, "an expense item")});
    r.push_back({wb, "t2-2.2-12-quest", question(choice_boxes, "question 12")});
    r.push_back({wb, "t2-2.2-*-quest", question(single_boxes, "a question")});
    for (const char* scrolled : {"t2-2.2-1-cmt", "t2-2.2-9-cmt", "t2-2.2-13-cmt", "t2-2.2-20-cmt"})
        r.push_back({wb, scrolled,
                     scrolling(panel_view(single_boxes.comment).width, comment_lines, panel_attribute,
                               "the comment viewer")});
    r.push_back({wb, "t2-2.2-12b.*-cmt", comment(expense_boxes, "an expense item")});
    r.push_back({wb, "t2-2.2-12-cmt", comment(choice_boxes, "question 12")});
    r.push_back({wb, "t2-2.2-*-cmt", comment(single_boxes, "a question")});

    // Messages and the dialogs' questions.
    for (const char* message : {"t2-bad-*", "t2-lost-precision-*", "t2-save-old", "t2-save-err*", "t2-no-workbooks",
                                "t2-path-err", "t2-need-file", "t2-undone-workbook"})
        r.push_back({wb, message, in_box(message_area, 1, message_attribute, "the message box")});
    for (const char* question : {"save_prompt", "esc_prompt"})
        r.push_back({wb, question, in_box(choice_area, 1, 0x0F, "the dialog box")});
    for (const char* title : {"t2-select-dir", "t2-save-name", "t2-save-hdr"})
        r.push_back({wb, title, in_box(dialog_area, 1, 0x0F, "the directory dialog")});

    // The info screens and the results' help.
    r.push_back({wb, "t2-2-1-f1",
                 scrolling(panel_view(workbook_help_box).width, info_lines, panel_attribute, "the workbook's help")});
    r.push_back({wb, "t2-4-foot",
                 scrolling(panel_view(footnote_box).width, info_lines, panel_attribute, "the note on the method")});
    r.push_back({wb, "t2-2.2-12B", info(items_intro_box, "the panel of the itemized expenses")});
    r.push_back({wb, "security-foot", info(security_foot_box, "the Social Security footnote")});
    r.push_back({wb, "t2-4-opt", info(options_box, "the panel of the options")});
    r.push_back({wb, "t2-5", panel(spreadsheet_help_panel, "the spreadsheet's help panel")});
    // The results page: its words in the panel's text rows, and each variant's words under
    // its figure, flowed as the page flows them (the narrower, periodic column is checked).
    for (const char* words : {"t2-4", "t2-4-1", "t2-4-2a", "t2-4-5", "t2-4-5copy"})
        r.push_back({wb, words, panel(results_box, "the results panel")});
    for (const char* result : {"t2-4-chart2", "t2-4-chart3"}) {
        const int16_t column = result_text_columns[1];
        // From the column to the margin, within the panel's inside, down to the row above
        // the percentage.
        const Box in = inside(results_box);
        FitPlace p = panel(results_box, "the words under a result");
        p.area = {column, static_cast<int16_t>(results_savings_row + 1),
                  static_cast<int16_t>(std::min(result_text_width + 1, in.x + in.width - column)),
                  static_cast<int16_t>(results_percent_row - results_savings_row - 1)};
        p.before = [column] {
            text::TextModeState& t = pen();
            t.column = t.left_margin = column;
            t.right_margin = static_cast<int16_t>(column + result_text_width);
            t.row = results_savings_row + 1;
        };
        r.push_back({wb, result, p});
    }
    r.push_back({wb, "t2-1-intro", panel(workbook_title_panel, "the workbook's title panel")});
    r.push_back({wb, "t2-2-1-intro", panel(workbook_intro_panel, "the workbook's start panel")});
    FitPlace total = panel(items_total_box, "the panel of the expenses' total");
    total.before = [] { workbook::items_total_text_state(); };
    r.push_back({wb, "t2-2.2-12B.12", total});

    // The text-mode prompt lines at the foot of the screen, after their set-up node.
    FitPlace prompt = panel({-1, 22, 82, 4}, "the prompt rows");   // inside: rows 23 and 24
    prompt.before = [] { text::show_node(text::setup_txt_ui_node); };
    r.push_back({wb, "*-ui", prompt});

    const std::string tu = "calvo.res";

    // The graphics prompt lines, after their set-up node: in the frame at the foot of the
    // screen and the tab above it.
    FitPlace foot = pixels({0, text::gfx_tab_top, 320, static_cast<int16_t>(200 - text::gfx_tab_top)},
                           "the graphics prompt line and its tab");
    foot.before = [] { text::show_node(text::ui_line_setup_node); };
    for (const char* prompts : {"sec1*ui*", "F3_ui", "t3-2-4*ui", "navigate_section_ui"})
        r.push_back({tu, prompts, foot});

    // The overlay's descriptions and topic lists: the text overlay is checked with
    // calvo2.res (the workbook's), the graphics one with calvo.res (section 1's); the
    // shared nodes are the same in both.
    r.push_back({wb, "nav-menu-*", overlay_description()});
    FitPlace topics = panel(ui::nav_text_popup, "the overlay's topic list");
    topics.before = [] { text::show_node("nav-text-section-menu"); };
    r.push_back({wb, "nav-text-section*", topics});
    FitPlace described = pixels(ui::nav_description, "the graphics overlay's description strip");
    described.before = [] { text::show_node("nav-setup-menu"); };
    r.push_back({tu, "nav-menu-*", described});
    FitPlace listed = pixels(framed(ui::nav_popup), "the graphics overlay's topic list");
    listed.before = [] { text::show_node("nav-section-menu"); };
    r.push_back({tu, "nav-section?-*", listed});
    r.push_back({tu, "navigate_ui", pixels(framed(ui::nav_area), "the graphics overlay's bar")});

    // The opening screen's boxes: each node is drawn into a picture of the box's size at
    // its place, which keeps only what falls inside; here it is drawn on the screen (no
    // picture target), where what the picture would lose shows.
    for (const sections::IntroBox& box : sections::intro_boxes) {
        FitPlace opening = pixels({static_cast<int16_t>(box.x), static_cast<int16_t>(box.y),
                                   static_cast<int16_t>(box.width), static_cast<int16_t>(box.height)},
                                  "the opening screen's box");
        opening.before = [] { text::show_node("t0-intro-setup"); };
        r.push_back({tu, box.node, opening});
    }

    // The main menu's descriptions and its help.
    FitPlace item = pixels(framed(sections::menu_description_panel), "the main menu's description panel");
    item.before = [] { text::show_node("mmenu-text-setup"); };
    r.push_back({tu, "mm-text-*", item});
    r.push_back({tu, "t-menu-f1-text", pixels(framed(sections::menu_help_box), "the main menu's help box")});

    // Section 1 (graphics): each page's text within what the screen clears before it
    // draws there again, and clear of the prompt line; the call-outs and footnotes in
    // their framed boxes.
    using namespace sections;
    r.push_back({tu, "sec1a_6", pixels(topic1_note_clear, "the first page of topic 1")});
    r.push_back({tu, "sec1a_7", pixels(above_tab(topic1_page2_clear), "the first page of topic 1")});
    r.push_back({tu, "sec1a_8", pixels(topic1_page2_clear, "the second page of topic 1")});
    r.push_back({tu, "sec1a_9", pixels(above_tab(topic1_page2_clear), "the second page of topic 1")});
    r.push_back({tu, "sec1a_f3", pixels(framed(topic1_help_box), "topic 1's footnote box")});
    r.push_back({tu, "sec1b_1", pixels(topic2_text_clear, "the first page of topic 2")});
    r.push_back({tu, "sec1b_2", pixels(above_tab(whole_screen), "the second page of topic 2")});
    r.push_back({tu, "sec1b_f3", pixels(framed(topic2_help_box), "topic 2's footnote box")});
    r.push_back({tu, "sec1c_1", pixels(above_tab(whole_screen), "the first page of topic 3")});
    r.push_back({tu, "sec1c_2", pixels(above_tab(whole_screen), "the second page of topic 3")});
    r.push_back({tu, "sec1c_f3", pixels(framed(topic3_help_box), "topic 3's footnote box")});
    r.push_back({tu, "sec1d_1", pixels(above_tab(whole_screen), "topic 4")});
    r.push_back({tu, "sec1d_2", pixels(above_tab(whole_screen), "topic 4")});
    r.push_back({tu, "sec1d_space", pixels(framed(topic4_callout1), "the first call-out of topic 4")});
    r.push_back({tu, "sec1d_space2", pixels(framed(topic4_callout1), "the first call-out of topic 4")});
    r.push_back({tu, "sec1d_space3", pixels(framed(topic4_callout2), "the second call-out of topic 4")});
    r.push_back({tu, "sec1d_space4", pixels(framed(topic4_callout2), "the second call-out of topic 4")});
    r.push_back({tu, "sec1d_f3", pixels(framed(topic4_help_box), "topic 4's footnote box")});

    // Sections 3 and 4 (text mode): the nodes in the panels their screens draw.
    for (const char* page : {"t3-2-1", "t3-2-1.1", "t3-2-2", "t3-2-3", "T3-6-0", "T3-6-1", "T3-6-2", "T3-6-4-1",
                             "T3-6-4-2"})
        r.push_back({tu, page, panel(s3_main_panel, "section 3's main panel")});
    for (const char* lower : {"t3-2-2.1", "t3-2-2.3", "t3-2-2.5", "T3-6-3", "T3-6-3-FOOTNOTE"})
        r.push_back({tu, lower, panel(s3_lower_panel, "section 3's lower panel")});
    r.push_back({tu, "t3-2-2.1f3", panel(s3_horizon_note_panel, "the time horizon's note")});
    r.push_back({tu, "T3-5-INTRO", panel(s3_mix_intro_panel, "the sample mixes' panel")});
    r.push_back({tu, "T3-5-FOOTNOTE", panel(s3_mix_note_panel, "the sample mixes' note")});
    r.push_back(
        {tu, "T3-6-4-3", scrolling(s3_checklist_view.width, s3_checklist_rows, 0xF0, "the fund checklist")});
    for (const char* menu : {"t3-1", "T3-6-4"}) r.push_back({tu, menu, panel(s3_main_panel, "section 3's menu panel")});
    for (const char* menu : {"t4-4-menu-*", "t4-4subhead", "t4-4text", "t4-4-2-menu-*", "t4-4-2subhead"})
        r.push_back({tu, menu, panel(section4_menu_box, "section 4's menu panel")});
    // Section 3's chart studies, in graphics: the framed boxes over the picture.
    for (const char* words : {"t3-2-4a", "t3-2-4b"})
        r.push_back({tu, words, pixels(framed(s3_intro_box), "the chart studies' box of words")});
    r.push_back({tu, "t3-2-4c", pixels(framed(s3_studies_box), "the list of chart studies")});
    for (const char* topic : {"t3-4-1", "t3-4-2", "t3-4-3"})
        r.push_back({tu, topic, scrolling(topic_view_w, view_buffer_rows, 0xF0, "a chart topic's view")});
    r.push_back({tu, "t4-4-2-1.1", scrolling(detail_view_w, view_buffer_rows, 0xF0, "a chart topic's detail")});
    // A chart's words on each data series, in the series panel after their set-up.
    FitPlace series = panel(series_box, "a chart's series panel");
    series.before = [] { text::show_node("t4-chart-setup"); };
    r.push_back({tu, "t4-4-2-*chart?", series});
    for (const char* page : {"t4-1-intro", "t4-2", "t4-3", "t4-4-1", "t4-4-1-2", "t4-4-1-3"})
        r.push_back({tu, page, panel(section4_page_box, "section 4's page panel")});

    for (const char* prompts : {"t3-*-ui", "t4-*-ui", "t5-*-ui", "mutualui", "mutual-ui", "mutual-f4-ui", "prospui", "spaceui",
                                "letter-ui"})
        r.push_back({tu, prompts, prompt});

    // Section 5: its pages, the fund descriptions and the help of the fund list.
    r.push_back({"funds.res", "fund-*", fund_description()});
    FitPlace category = panel(sections::fund_list_box, "the fund list");
    category.before = [] { text::show_node("mutual_setup"); };
    r.push_back({tu, "mutual-?", category});
    r.push_back({tu, "t5-1", panel(sections::page_box, "the literature page")});
    r.push_back({tu, "t5-2", panel(sections::page_box, "the literature page")});
    r.push_back({tu, "t5-2-1", panel(sections::tall_page_box, "the sender's page")});
    r.push_back({tu, "sec5_f3", panel(sections::fund_help_box, "the fund list's help")});
    return r;
}

} // namespace tools
