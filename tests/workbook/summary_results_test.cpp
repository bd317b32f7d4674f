// The results screens: the figures on the results introduction and the results page
// are the batch calculation's, column by column, and the page is drawn again when the
// spreadsheet is entered from elsewhere.
#include "summary_fixture.h"

#include "base/keyboard.h"
#include "display/cell_picture.h"
#include "workbook/summary_spreadsheet.h"

namespace {

using namespace summary_test;

TEST_F(SummaryRun, TheCapitalNeededIsTheOneTimeCalculation) {
    type(sample_workbook());
    run();
    ASSERT_EQ(current(), 89);   // waiting on the results introduction
    const std::string json = calc_json();
    EXPECT_EQ("$" + cells(15, 50, 19), money(json_number(json, "total_capital_needed")));
    EXPECT_EQ(cells(15, 49, 1), "$");
}

TEST_F(SummaryRun, BothColumnsShowTheBatchCalculation) {
    type(sample_workbook() + to_options);
    run();
    ASSERT_EQ(current(), 91);
    const std::string json = calc_json();
    const std::size_t periodic = json.find("\"periodic\"");
    ASSERT_NE(periodic, std::string::npos);
    EXPECT_EQ(shown_money(cells(12, 29, 19)), money(json_number(json, "personal_savings_needed")));
    EXPECT_EQ(cells(16, 31, 11), percent(json_number(json, "savings_percent")));
    EXPECT_EQ(shown_money(cells(12, 53, 19)), money(json_number(json, "personal_savings_needed", periodic)));
    EXPECT_EQ(cells(16, 56, 11), percent(json_number(json, "savings_percent", periodic)));
    // A shortfall in both: the words under each figure are the shortfall's.
    EXPECT_EQ(cells(13, 29, 19), "in dollars of the");
    EXPECT_EQ(cells(13, 53, 19), "in dollars of the");
    EXPECT_EQ(attribute_at(12, 30), workbook::lump_sum_colour);
    EXPECT_EQ(attribute_at(12, 60), workbook::periodic_colour);
}

TEST_F(SummaryRun, TheSpreadsheetFromElsewhereDrawsThePageFirst) {
    type(sample_workbook() + to_options);
    run();
    ASSERT_EQ(current(), 91);
    const std::string savings = cells(12, 29, 19);

    struct Case {
        int entered_with;
        bool page_drawn;
    };
    for (const Case c : {Case{workbook::key_f5 + 0, false}, Case{202, true}}) {
        SCOPED_TRACE(c.entered_with);
        display::cell_fill(0, 0, 80, 25, ' ', 0x07);
        ui::key_set_clear();   // the keys of the spreadsheet's row, as the driver sets them
        for (int key : {32, 27, 135, 131}) ui::key_set_add(key);
        type("space");         // on the spreadsheet's explanation
        EXPECT_EQ(workbook::spreadsheet_view(c.entered_with), ui::key_space);
        // The nine figures are drawn either way; the charts and results only when the
        // page was not on the screen already.
        EXPECT_EQ(cells(4, 6, 6), "8.0%");
        EXPECT_EQ(cells(5, 6, 6), "65");
        EXPECT_EQ(shown_money(cells(7, 33, 15)), "$5,000.00");
        EXPECT_EQ(cells(10, 28, 21), c.page_drawn ? "ONE-TIME WITHDRAWAL" : "");
        EXPECT_EQ(cells(12, 29, 19), c.page_drawn ? savings : "");
    }
}

TEST_F(SummaryRun, AnIncompleteWorkbookHasNoResults) {
    type("space");   // the message
    EXPECT_EQ(run("-N89"), 3);
    EXPECT_EQ(nodes(), (std::vector<int>{89}));
    EXPECT_EQ(current(), 45);   // to the first question
}

} // namespace
