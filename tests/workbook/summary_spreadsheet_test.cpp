// The spreadsheet: each change is checked like an answer, recalculates both columns at
// once, and is undone when a check or the calculation refuses it.
#include "summary_fixture.h"

#include "workbook/calculation.h"
#include "workbook/question_table.h"
#include "workbook/summary_spreadsheet.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace summary_test;
using workbook::record;

class Spreadsheet : public SummaryRun {
protected:
    workbook::SpreadsheetTable table;

    void SetUp() override {
        SummaryRun::SetUp();
        if (IsSkipped()) return;
        type(sample_workbook() + to_options);
        run();
        ASSERT_EQ(current(), 91);
        table = workbook::spreadsheet_table(false);
    }
    // Types `text` into field `index` and leaves it with Enter.
    int enter(int index, std::string text) {
        return workbook::spreadsheet_check(text.data(), index, index + 1, ui::key_enter, table[index]);
    }
};

TEST_F(Spreadsheet, TheValueAlreadyThereRecalculatesNothing) {
    record().total_capital_needed = -1.0;   // what a calculation would overwrite
    for (const auto& [index, text] : std::vector<std::pair<int, std::string>>{
             {0, "8.0"}, {0, "8"}, {1, "65"}, {4, "75"}, {5, "$40,000.00"}, {8, "5000"}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(enter(index, text), 27);
        EXPECT_EQ(+record().total_capital_needed, -1.0);
    }
}

TEST_F(Spreadsheet, AChangeRecalculatesBothColumns) {
    const std::string before = cells(12, 29, 19);
    EXPECT_EQ(enter(1, "70"), 27);
    EXPECT_EQ(+record().retirement_age, 70);
    EXPECT_NE(cells(12, 29, 19), before);
    // The record holds the periodic variant, as the right-hand column shows it.
    EXPECT_EQ(shown_money(cells(12, 53, 19)), money(record().personal_savings_needed));
    EXPECT_EQ(cells(16, 56, 11), percent(record().savings_percent));
}

TEST_F(Spreadsheet, ARetirementAgeNotAboveTheCurrentAgeIsUndone) {
    for (const char* age : {"45", "44"}) {
        SCOPED_TRACE(age);
        type("space");   // "t2-bad-age"
        EXPECT_EQ(enter(1, age), 0);
        EXPECT_TRUE(host.keys.empty());   // the message was shown and closed
        EXPECT_EQ(+record().retirement_age, 65);
    }
}

TEST_F(Spreadsheet, AnAnswerOutsideItsRangeChangesNothing) {
    type("space");   // "t2-bad-range": 31 % is above the 30 % allowed
    EXPECT_EQ(enter(0, "31"), 0);
    EXPECT_EQ(+record().return_rate, 0.08f);
}

TEST_F(Spreadsheet, AChangeTheCalculationCannotTakeIsUndoneAsItsFloat32) {
    // Fifty-four years of 20 % inflation: other capital needs of 9,999,999 come to more
    // than 1e11 at retirement, which the calculation refuses.
    record().inflation_rate = 0.2f;
    record().retirement_age = 99;
    record().living_ratio = 0.01f;
    record().other_capital_needs = 10000.01;
    ASSERT_EQ(workbook::calculate(workbook::calc_lump_sum), workbook::calc_ok);
    ASSERT_EQ(workbook::calculate(workbook::calc_periodic), workbook::calc_ok);

    type("space");   // "t2-bad-data-update"
    std::string typed = "9,999,999      ";
    EXPECT_EQ(workbook::spreadsheet_check(typed.data(), 7, 8, ui::key_enter, table[7]), 0);
    EXPECT_STREQ(typed.c_str(), "$10,000.01");   // the edit goes on from the value put back
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(+record().other_capital_needs, double(10000.01f));
    EXPECT_NE(+record().other_capital_needs, 10000.01);
    // The previous results are back on the screen, and in the record.
    EXPECT_EQ(+record().status, workbook::status_calculated);
    EXPECT_EQ(shown_money(cells(12, 53, 19)), money(record().personal_savings_needed));
}

TEST_F(Spreadsheet, ASurplusSwitchesTheWordsAndHidesThePercentage) {
    EXPECT_EQ(enter(8, "9,999,999"), 27);
    for (int column : {29, 53}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(cells(13, column, 19), "A surplus: you will");
        EXPECT_EQ(cells(16, column - 1, 21), "");
        EXPECT_EQ(cells(12, column, 19).find("$-"), std::string::npos);   // "$   -1,234.56"
        EXPECT_NE(cells(12, column, 19).find('-'), std::string::npos);
    }
    // Back to a shortfall: the shortfall's words and the percentage return.
    EXPECT_EQ(enter(8, "5,000"), 27);
    EXPECT_EQ(cells(13, 29, 19), "in dollars of the");
    EXPECT_EQ(cells(14, 29, 19), "day you retire");
    EXPECT_EQ(cells(15, 29, 19), "");
    EXPECT_NE(cells(16, 31, 11), "");
}

TEST_F(Spreadsheet, TheItemizedSetEditsTheYearlyTotal) {
    const workbook::SpreadsheetTable itemized = workbook::spreadsheet_table(true);
    EXPECT_EQ(itemized[4].variable, &record().living_expenses);
    EXPECT_EQ(itemized[4].type, workbook::format_money);
    EXPECT_EQ(itemized[8].row, 9);
    EXPECT_EQ(table[4].variable, &record().living_ratio);
    // Round: Down from the last field is the first, Up from the first the last.
    EXPECT_EQ(table[8].down, 0);
    EXPECT_EQ(table[0].up, 8);
}

// After a refused change, Esc's choice in the Escape dialog is carried out: the field
// keeps the value put back, and the workbook is left (saved first, for item 1).
TEST_F(SummaryRun, AfterARefusedChangeTheEscapeDialogLeaves) {
    // A retirement age of 40 is below the current age of 45: "t2-bad-age", closed by Space.
    const std::string refused = sample_workbook() + to_options + "f5 space \"30\" enter \"40\" enter space ";
    for (const bool save_first : {false, true}) {
        SCOPED_TRACE(save_first ? "save, then leave" : "leave without saving");
        type(refused + (save_first ? "esc enter enter \"PLAN\" enter" : "esc down enter"));
        run();
        EXPECT_EQ(+record().retirement_age, 65);
        EXPECT_EQ(+record().return_rate, 0.3f);
        const std::vector<int> n = nodes();
        const auto editing = std::find(n.begin(), n.end(), 97);
        ASSERT_NE(editing, n.end());
        EXPECT_EQ(std::vector<int>(editing, n.end()), (std::vector<int>{97, 36, 37}));
        if (save_first) {
            const test_support::Bytes file = dir.read("PLAN.CLV");
            ASSERT_EQ(file.size(), 671u);
            int16_t age = 0;
            std::memcpy(&age, file.data() + 6 + 70, sizeof age);
            EXPECT_EQ(age, 65);
        }
    }
}

// Through the screens: F5, Space, Enter keeps the return, a new retirement age, F4.
TEST_F(SummaryRun, EditingOnTheSpreadsheetAndLeavingForTheQuestions) {
    type(sample_workbook() + to_options + "f5 space enter \"70\" enter f4");
    run();
    EXPECT_EQ(+record().retirement_age, 70);
    const std::vector<int> n = nodes();
    EXPECT_EQ(std::vector<int>(n.end() - 4, n.end()), (std::vector<int>{90, 91, 96, 97}));
    EXPECT_EQ(current(), 45);
}

} // namespace
