// A whole workbook typed from the title to the results: every answer lands in its field
// exactly as typed, and the saved record reads back through the batch calculation.
#include "question_fixture.h"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace question_test;
using workbook::record;

// Questions 1 to 25 with the expenses item by item.
std::string whole_workbook() {
    // Every piece but the last ends in a blank, so the keys of the next piece start a token of
    // their own.
    std::string k = to_question_1;
    k += "\"5\" enter \"8\" enter \"31\" enter \"6.5\" enter ";              // 1-4 rates
    k += "\"72,500.50\" enter \"54,000\" enter \"42\" enter \"62\" enter ";  // 5-8
    k += "\"15\" enter \"3\" enter \"30\" enter ";                           // 9-11
    // The letter b picks itemizing without Enter; Space then leads on to the first expense item.
    k += "b space ";                                                         // 12: itemized
    // Each item takes two answers, the amount now and the amount in retirement: item 1 types 100
    // and 90, item 11 types 1100 and 990.
    for (int item = 1; item <= 11; ++item)
        k += "\"" + std::to_string(100 * item) + "\" enter \"" + std::to_string(90 * item) + "\" enter ";
    k += "space ";                                                           // the total
    // The yes and no questions take a single key, n or y, with no Enter after it; the figures
    // around them need Enter.
    k += "\"14,400\" enter n \"9,600\" enter y ";                            // 13-16
    k += "\"2,400\" enter \"1,200\" enter \"85,000\" enter \"1,500\" enter "; // 17-20
    k += "\"42,000\" enter \"18,000\" enter \"4,000\" enter ";               // 21-23
    // The answer to question 25 stays last and is typed as 60,000 nowhere else, because the
    // backwards test below finds it by that text and cuts the script there.
    k += "\"25,000\" enter \"60,000\" enter";                                // 24-25
    return k;
}

// Looks for the key with its quotes, so that "pension" cannot match "pension_indexed", and reads
// the number after the next colon. A missing key gives -1e300, which equals none of the values
// expected below.
double json_number(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\"");
    if (at == std::string::npos) return -1e300;
    return std::strtod(json.c_str() + json.find(':', at) + 1, nullptr);
}

TEST_F(WorkbookRun, AllTwentyFiveQuestionsStoreWhatWasTyped) {
    type(whole_workbook());
    run();
    EXPECT_EQ(current(), 89);   // the results introduction comes next
    const workbook::Workbook& w = record();
    EXPECT_EQ(+w.status, workbook::status_calculated);   // complete, and the results introduction has calculated
    // Rates are stored as fractions in single precision, so the f matters: 5 typed is 0.05f, and
    // the double 0.05 would not compare equal.
    EXPECT_EQ(+w.inflation_rate, 0.05f);
    EXPECT_EQ(+w.return_rate, 0.08f);
    EXPECT_EQ(+w.fed_tax_rate, 0.31f);
    EXPECT_EQ(+w.state_tax_rate, 0.065f);
    // 72500.5 has an exact single-precision form, so the rounding that money goes through leaves
    // it unchanged.
    EXPECT_EQ(+w.gross_income, 72500.5);
    EXPECT_EQ(+w.after_tax_income, 54000.0);
    EXPECT_EQ(+w.current_age, 42);
    EXPECT_EQ(+w.retirement_age, 62);
    EXPECT_EQ(+w.ret_fed_tax_rate, 0.15f);
    EXPECT_EQ(+w.ret_state_tax_rate, 0.03f);
    EXPECT_EQ(+w.years_in_retirement, 30);
    // Itemizing has a stale and a current form; either will do here.
    EXPECT_NE(+w.expense_mode, workbook::expenses_from_ratio);
    for (int k = 0; k < workbook::expense_items; ++k) {
        EXPECT_EQ(+w.current_expenses[k], 100.0 * (k + 1)) << k;
        EXPECT_EQ(+w.retirement_expenses[k], 90.0 * (k + 1)) << k;
    }
    // The total is a year of the retirement amounts, not of the current ones: 90 * (1 + ... + 11)
    // = 90 * 66 = 5,940 a month, times 12 = 71,280.
    EXPECT_EQ(+w.living_expenses, 12.0 * 90 * 66);
    EXPECT_EQ(+w.social_security, 14400.0);
    EXPECT_EQ(+w.social_security_taxable, 0);
    EXPECT_EQ(+w.pension, 9600.0);
    EXPECT_EQ(+w.pension_indexed, 1);
    EXPECT_EQ(+w.other_income, 2400.0);
    EXPECT_EQ(+w.annuity_income, 1200.0);
    EXPECT_EQ(+w.tax_deferred_savings, 85000.0);
    EXPECT_EQ(+w.employer_contributions, 1500.0);
    EXPECT_EQ(+w.taxable_investments, 42000.0);
    EXPECT_EQ(+w.mortgage_balance, 18000.0);
    EXPECT_EQ(+w.other_loans, 4000.0);
    EXPECT_EQ(+w.other_capital_needs, 25000.0);
    EXPECT_EQ(+w.other_capital_sources, 60000.0);

    // The record as a workbook file (the file layer's format), read by the batch
    // calculation of the built program.
    const fs::path file = dir.path / "TYPED.CLV";
    {
        // The block closes the stream, so the whole file is on disk before the other process opens
        // it.
        std::ofstream out(file, std::ios::binary);
        out.write(workbook::workbook_signature.data(), workbook::signature_size);
        out.write(reinterpret_cast<const char*>(&w), workbook::record_size);
    }
    const fs::path json_file = dir.path / "calc.json";
    const std::string command = std::string("'") + NESTPLAN_BINARY + "' '--calc=" + file.string() + "' > '" +
                                json_file.string() + "' 2>/dev/null";
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code.
    const int status = std::system(command.c_str());
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(json_file);
    const std::string json{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(json_number(json, "gross_income"), 72500.5);
    EXPECT_EQ(json_number(json, "current_age"), 42);
    EXPECT_EQ(json_number(json, "other_capital_sources"), 60000.0);
    EXPECT_EQ(json_number(json, "result"), 0);   // the calculation runs on these answers
}

TEST_F(WorkbookRun, LeavingTheLastQuestionBackwardsStillCompletesTheWorkbook) {
    std::string keys = whole_workbook();
    // Cuts the script just before the last answer is typed and presses F6 there instead, so
    // question 25 is left without a new figure.
    keys = keys.substr(0, keys.rfind("\"60,000\"")) + "f6";
    type(keys);
    run();
    EXPECT_EQ(nodes().back(), 88);
    EXPECT_EQ(current(), 87);
    // Only complete, not calculated as in the test above: the run went back to node 87 and never
    // reached the results introduction.
    EXPECT_EQ(+record().status, workbook::status_complete);
}

} // namespace
