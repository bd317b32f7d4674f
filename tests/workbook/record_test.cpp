// The workbook record: what a reset sets and what it leaves, and the state beside it.
#include "workbook/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace workbook;

TEST(WorkbookReset, SetsTheDefaults) {
    record_state_reset();
    Workbook& w = record();
    // Filling the record with a nonzero pattern first means that a default of zero passes only if
    // the reset really writes it.
    std::memset(&w, 0x5A, sizeof w);
    workbook_reset();
    EXPECT_EQ(+w.status, 0);
    EXPECT_EQ(+w.retirement_age, 65);
    // The 65 above is only a suggestion while this flag is 1; showing question 8 clears it, and
    // the ages are compared from then on.
    EXPECT_EQ(+w.retirement_age_unset, 1);
    EXPECT_EQ(+w.years_in_retirement, 25);
    EXPECT_EQ(+w.living_ratio, 0.7f);
    EXPECT_EQ(+w.inflation_rate, 0.04f);
    EXPECT_EQ(+w.return_rate, 0.09f);
    // 0.28 has no exact float form. Widened to double, the stored value reads 0.2800000011920929,
    // which pins the very float the reset must leave.
    EXPECT_EQ(static_cast<double>(+w.fed_tax_rate), 0.2800000011920929);
    EXPECT_EQ(static_cast<double>(+w.ret_fed_tax_rate), 0.2800000011920929);
    EXPECT_EQ(+w.state_tax_rate, 0.0f);
    EXPECT_EQ(+w.ret_state_tax_rate, 0.0f);
    EXPECT_EQ(+w.social_security_taxable, 1);
    EXPECT_EQ(+w.pension_indexed, 0);
    EXPECT_EQ(+w.expense_mode, 0);
    EXPECT_EQ(+w.current_age, 0);
    // Only the retirement column is cleared; the current expenses keep their old amounts, as the
    // next test checks.
    for (int k = 0; k < expense_items; ++k) EXPECT_EQ(+w.retirement_expenses[k], 0.0) << k;
    EXPECT_EQ(+w.gross_income, 0.0);
    EXPECT_EQ(+w.after_tax_income, 0.0);
    EXPECT_EQ(+w.living_expenses, 0.0);
    EXPECT_EQ(+w.social_security, 0.0);
    EXPECT_EQ(+w.pension, 0.0);
    EXPECT_EQ(+w.other_income, 0.0);
    EXPECT_EQ(+w.annuity_income, 0.0);
    EXPECT_EQ(+w.tax_deferred_savings, 0.0);
    EXPECT_EQ(+w.employer_contributions, 0.0);
    EXPECT_EQ(+w.taxable_investments, 0.0);
    EXPECT_EQ(+w.mortgage_balance, 0.0);
    EXPECT_EQ(+w.other_loans, 0.0);
    EXPECT_EQ(+w.other_capital_needs, 0.0);
    EXPECT_EQ(+w.other_capital_sources, 0.0);
}

// Every field a reset does not name keeps its bytes: the derived values and the
// current expense items.
TEST(WorkbookReset, LeavesDerivedFieldsAndCurrentExpenses) {
    record_state_reset();
    Workbook& w = record();
    std::memset(&w, 0x5A, sizeof w);
    // A copy by value, taken before the reset, since w refers to the live record that the reset
    // changes.
    Workbook before = w;
    workbook_reset();
    // Comparing raw bytes treats fields of every type alike and needs no reference to a packed
    // field.
    const auto* a = reinterpret_cast<const unsigned char*>(&before);
    const auto* b = reinterpret_cast<const unsigned char*>(&w);
    // A field added to the field table fails this test until the reset sets it or its name is
    // added here.
    const std::string kept[] = {
        "real_return", "after_tax_factor", "after_tax_return", "real_after_tax_return",
        "years_to_retirement", "ret_after_tax_factor", "ret_after_tax_return",
        "ret_real_after_tax_return", "inflation_factor", "growth_factor",
        "after_tax_growth_factor", "payout_factor", "real_payout_factor",
        "real_savings_factor", "savings_factor", "contribution_factor", "current_expenses",
        "social_security_factor", "social_security_net", "pension_net", "other_income_net",
        "retirement_income_net", "expenses_needed", "income_gap", "income_gap_at_retirement",
        "annuity_income_net", "net_gap_at_retirement", "capital_for_expenses",
        "tax_deferred_grown", "contributions_grown", "tax_deferred_total", "tax_deferred_net",
        "taxable_grown", "savings_at_retirement", "pension_erosion_capital",
        "other_capital_needs_future", "total_capital_needed", "other_capital_sources_future",
        "total_resources", "personal_savings_needed", "savings_needed_today",
        "annual_savings_indexed", "savings_percent", "annual_savings_level",
    };
    // The size covers whole arrays: the eleven doubles of retirement_expenses are compared as 88
    // bytes.
    for (const FieldInfo& f : workbook_fields) {
        bool keep = false;
        for (const std::string& k : kept) keep = keep || k == f.name;
        const std::size_t size = field_type_size(f.type) * f.count;
        const bool same = std::memcmp(a + f.offset, b + f.offset, size) == 0;
        // This checks both ways: a listed field that changed fails, and so does an unlisted one
        // that did not. It relies on no default having the bytes of the pattern, which in a
        // one-byte field would be the value 90.
        EXPECT_EQ(same, keep) << f.name;
    }
}

TEST(WorkbookState, CompletionAndNames) {
    record_state_reset();
    EXPECT_EQ(workbook_is_complete(), 0);
    mark_complete();
    EXPECT_EQ(workbook_is_complete(), 1);
    // The status comes back as it stands, not turned into 0 or 1, so a caller that tests for
    // nonzero also takes -2 as complete.
    record().status = -2;
    EXPECT_EQ(workbook_is_complete(), -2);

    EXPECT_TRUE(new_workbook_flag());
    set_new_workbook_flag(false);
    EXPECT_FALSE(new_workbook_flag());

    EXPECT_STREQ(current_name(), "");
    set_current_name("PLAN.CLV");
    EXPECT_STREQ(current_name(), "PLAN.CLV");
    // A name that is too long is cut to max_name characters rather than refused.
    set_current_name("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(std::string(current_name()).size(), max_name);

    // The flag and the name live beside the record, and this call puts both back; workbook_reset
    // is the one that fills in the defaults.
    record_state_reset();
    EXPECT_TRUE(new_workbook_flag());
    EXPECT_STREQ(current_name(), "");
}

// What counts as an answer not yet saved: what the user types or chooses, not what the
// calculation or the screens write.
TEST(WorkbookState, OnlyAnswersMakeTheRecordUnsaved) {
    // The lambdas capture nothing, so they convert to plain function pointers. Each writes a value
    // that differs from the default, which makes the change a real one.
    const struct {
        const char* name;
        void (*change)(Workbook&);
        bool unsaved;
    } cases[] = {
        {"an answer", [](Workbook& w) { w.current_age = 41; }, true},
        {"an expense item now", [](Workbook& w) { w.current_expenses[3] = 12.0; }, true},
        {"a yes or no", [](Workbook& w) { w.pension_indexed = 1; }, true},
        {"itemizing", [](Workbook& w) { w.expense_mode = expenses_itemized_stale; }, true},
        {"a result", [](Workbook& w) { w.total_capital_needed = 1e6; }, false},
        {"the status", [](Workbook& w) { w.status = status_calculated; }, false},
        {"question 8 shown", [](Workbook& w) { w.retirement_age_unset = 0; }, false},
        {"the total from the ratio", [](Workbook& w) { w.living_expenses = 29400.0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record_state_reset();
        workbook_reset();
        // Fresh defaults count as saved, so starting anew over an untouched workbook has nothing
        // to ask about.
        EXPECT_FALSE(answers_unsaved());
        c.change(record());
        EXPECT_EQ(answers_unsaved(), c.unsaved);
        // Whatever the record holds at this call becomes the saved state, so no case may still
        // count as unsaved after it.
        mark_answers_saved();
        EXPECT_FALSE(answers_unsaved());
    }
    // Itemized, the items' total brought up to date is no answer; the yearly total typed
    // on the spreadsheet is.
    record_state_reset();
    // The mode is set before the answers are marked saved, because choosing to itemize is itself
    // an answer, as the table above shows, and would hide what the next checks look for.
    record().expense_mode = expenses_itemized_stale;
    mark_answers_saved();
    // Going from stale to current changes the same field that choosing to itemize does, yet must
    // not count: what matters is whether the expenses are itemized, not the exact mode.
    record().expense_mode = expenses_itemized_current;
    EXPECT_FALSE(answers_unsaved());
    // The same field written while the ratio was in force did not count in the table above;
    // itemized, it does. Whether living_expenses is an answer therefore depends on expense_mode.
    record().living_expenses = 1200.0;
    EXPECT_TRUE(answers_unsaved());
}

} // namespace
