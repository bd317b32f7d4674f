// The results report: the text for a few workbooks against pages written out by hand,
// and the value fields of the report.
#include "sample_workbook.h"
#include "pc/fpu.h"
#include "workbook/calculation.h"
#include "workbook/printer.h"
#include "workbook/record.h"
#include "workbook/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace workbook;

// The bytes a printer gets for these printed lines: each begins with the 5-space margin
// and ends with a line feed and a carriage return; `last` ends the page.
std::string page(const std::vector<std::string>& lines, const std::string& last) {
    // The last line is passed separately because it ends in a form feed instead of a line end. An
    // empty `last` still gets its margin, so the page then closes with five blanks and the form
    // feed.
    std::string out;
    for (const std::string& l : lines) out += "     " + l + "\n\r";
    return out + "     " + last + "\f";
}

// Adds nothing to the fixture; it gives these tests their own suite name, with the record `w` and
// fill_sample() inherited.
class Report : public workbook_test::SampleWorkbookTest {};

// The personal data part of the sample workbook, up to and with the results heading.
const std::vector<std::string> sample_data = {
    "",
    "\t\t    Calvora Nestplan",
    "\t\t\t    Personal Financial Data",
    "",
    "",
    "Inflation Rate:\t\t\t\t\t           4.0%",
    "Rate of Return on Your Investments:\t\t           9.0%",
    "Current Federal Tax Rate:\t\t\t\t          28.0%",
    "Current State Tax Rate:\t\t\t\t           5.0%",
    "Current Annual Gross Income:\t\t\t$     60,000.00",
    "Current Annual After-tax Income:\t\t\t$     42,000.00",
    "Your Current Age:\t\t\t\t\t             40",
    "Expected Retirement Age:\t\t\t\t             65",
    "Federal Tax Rate in Retirement:\t\t\t          15.0%",
    "State Tax Rate in Retirement:\t\t\t           3.0%",
    "Number of Years in Retirement:\t\t\t             25",
    "Annual Living Ratio:\t\t\t\t          70.0%",
    "Total Living Expenses:\t\t\t\t$     29,400.00",
    "Projected Annual Social Security Benefits:\t\t$     14,000.00",
    "Taxable Social Security Benefits?\t\t\t\t    Yes",
    "Projected Annual Pension Benefits:\t\t\t$      9,000.00",
    "Pension Benefits Indexed to Inflation?\t\t\t     No",
    "Other Annual Retirement Income:\t\t\t$      1,000.00",
    "Annual Income from Fixed Annuities at Retirement:\t$      2,000.00",
    "Current Value of Tax-deferred Savings",
    "\t(IRAs, 401(k)s, etc.):\t\t\t\t$     20,000.00",
    "Annual Employer Contributions to Defined",
    "\tContribution Plans, Exclusive of",
    "\tMatching Contributions:\t\t\t\t$      1,500.00",
    "Current Value of Taxable Retirement Investments:\t$      5,000.00",
    "Estimated Mortgage Balance at Retirement",
    "\tPrior to Final Payment:\t\t\t\t$     10,000.00",
    "Other Long-term Loan Balances at Retirement",
    "\tPrior to Final Payment:\t\t\t\t$      5,000.00",
    "Other Capital Needs in Retirement",
    "\t(In Today's Dollars):\t\t\t\t$     20,000.00",
    "Other Sources of Capital (In Today's Dollars):\t$          0.00",
    "",
    "",
    "Results of Calculations:",
};

TEST_F(Report, TheSampleWorkbookPrintsAsWrittenOut) {
    fill_sample();
    std::vector<std::string> lines = sample_data;
    for (const char* l : {
             "",
             "Total Capital Needed at Retirement:\t   $         531,641.67",
             "",
             "One-time Withdrawal",
             "\tPersonal Savings Needed:\t\t   $         266,319.79",
             "\tPercentage of Gross Income that ",
             "\t    Should Be Saved Annually:\t\t                   5.2%",
             "",
             "Periodic Withdrawal",
             "\tPersonal Savings Needed:\t\t   $         172,935.35",
             "\tPercentage of Gross Income that ",
         })
        lines.emplace_back(l);
    // One call of report_text() calculates both variants, one-time first and periodic second. The
    // final percentage line goes in as `last`, since no line end follows it.
    EXPECT_EQ(printer_bytes(report_text()), page(lines, "\t    Should Be Saved Annually:\t\t                   3.4%"));
    // These two checks rely on the report having been made above: fill_sample() left the status at
    // complete. The unary plus hands the macro a temporary value, where the bare field would be
    // bound by reference.
    EXPECT_EQ(+w.status, status_calculated);
    EXPECT_EQ(+w.savings_percent, 0.034f);   // the record keeps the periodic variant's values
}

TEST_F(Report, AnIncompleteWorkbookPrintsItsDataAndTwoIncompleteNotes) {
    fill_sample();
    w.status = status_incomplete;
    w.expense_mode = expenses_itemized_current;   // itemized expenses: no living ratio line
    w.retirement_expenses[0] = 1000.0;
    w.living_expenses = 12000.0;
    w.social_security_taxable = 0;
    w.pension_indexed = 1;
    std::vector<std::string> lines = sample_data;
    // Erases by exact match, tabs and blanks included. If the wording in sample_data changes
    // without this line, nothing is erased and the page comparison fails.
    std::erase(lines, "Annual Living Ratio:\t\t\t\t          70.0%");
    for (std::string& l : lines) {
        // In the sample this amount is 70 % of the after-tax income, 0.70 * 42,000 = 29,400; with
        // itemized expenses it is the 12,000 set above. The lines are replaced in place, so their
        // order on the page stays.
        if (l.starts_with("Total Living Expenses:")) l = "Total Living Expenses:\t\t\t\t$     12,000.00";
        if (l.starts_with("Taxable Social")) l = "Taxable Social Security Benefits?\t\t\t\t     No";
        if (l.starts_with("Pension Benefits Indexed")) l = "Pension Benefits Indexed to Inflation?\t\t\t    Yes";
    }
    // The note comes once for each variant, after one blank line the first time and after two the
    // second. The second note ends its own line, so the page closes with an empty last line.
    for (const char* l : {"", "This workbook is incomplete and has not been calculated.", "", "",
                          "This workbook is incomplete and has not been calculated."})
        lines.emplace_back(l);
    EXPECT_EQ(printer_bytes(report_text()), page(lines, ""));
}

TEST_F(Report, ResourcesAboveTheNeedPrintNegativeSavingsAndNotApplicable) {
    fill_sample();
    // The sample had 20,000, 5,000 and 0 in these three fields. With these amounts the one-time
    // need falls from 266,319.79 to a negative figure.
    w.tax_deferred_savings = 80000.0;
    w.taxable_investments = 25000.0;
    w.other_capital_sources = 15000.0;
    const std::string text = report_text();
    // This is the report before printer_bytes(), where "|" ends a line; the leading "||" is thus a
    // line end and then a blank line before the heading.
    EXPECT_NE(text.find("||One-time Withdrawal|\tPersonal Savings Needed:\t\t   $        -206,654.21"),
              std::string::npos) << text;
    const std::string not_applicable = "|\t    Should Be Saved Annually:\t\t                    N/A";
    const std::size_t first = text.find(not_applicable);
    ASSERT_NE(first, std::string::npos) << text;
    // Starting one past the first hit makes the search find a second occurrence, not the same one
    // again.
    EXPECT_NE(text.find(not_applicable, first + 1), std::string::npos) << "both variants";
    // The record holds the periodic variant by now, so this covers the sign of the second figure,
    // where the text above covered the first.
    EXPECT_LT(+w.personal_savings_needed, 0.0);
}

TEST_F(Report, ACalculationThatFailsSaysSoForEachVariant) {
    fill_sample();
    w.gross_income = 1e300;   // far beyond the results the calculation accepts
    w.after_tax_income = 1e300;
    const std::string text = report_text();
    // A failure in the first variant does not stop the second: each prints its own message, and
    // the page still ends with its form feed.
    EXPECT_NE(text.find("||The lump sum withdrawal results cannot be calculated.|Please check the workbook "
                        "data for errors.||The periodic withdrawal results cannot be calculated.|Please "
                        "check the workbook data for errors.\f"),
              std::string::npos) << text;
}

TEST_F(Report, ValueFieldsAreRightAlignedInTheirWidth) {
    const float inflation = 0.04f;
    const double income = 52000.0;
    const int16_t age = 7;
    const float rate = 0.125f;
    const double big = 1234567.89;
    // The pointer carries no type, so `format` alone says what is read through it: a float for a
    // percentage, a double for money, an int16_t for an integer. A case must pair the two
    // correctly, or the wrong bytes are read.
    struct Case {
        const void* variable;
        ValueFormat format;
        int width;
        const char* shown;
    } cases[] = {
        {&inflation, ValueFormat::percentage, 15, "           4.0%"},
        {&income, ValueFormat::money, 15, "$     52,000.00"},
        {&age, ValueFormat::integer, 15, "              7"},
        {&rate, ValueFormat::percentage, 20, "               12.5%"},
        {&big, ValueFormat::money, 20, "$       1,234,567.89"},
    };
    for (const Case& c : cases) {
        // The "x" shows that the value is added after the text already there. The width counts the
        // whole field, sign included: 0.125 becomes "12.5%", five characters after 15 blanks for a
        // width of 20.
        std::string text = "x";
        append_value(text, c.variable, c.format, c.width);
        EXPECT_EQ(text, std::string("x") + c.shown);
    }
}

TEST_F(Report, PrinterBytesKeepTabsAndPrintBoxLinesAsDashes) {
    EXPECT_EQ(printer_bytes(""), "     ");
    // A margin is written at the start and again after each "|", so a text that ends in "|" leaves
    // a bare margin behind. A form feed, below, gets no margin after it.
    EXPECT_EQ(printer_bytes("a\tb|\xC4\xC4|"), "     a\tb\n\r     --\n\r     ");
    EXPECT_EQ(printer_bytes("\f"), "     \f");
}

} // namespace
