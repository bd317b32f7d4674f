// The retirement calculation over the workbook record: the worked figures, the expense
// upkeep modes, validation, and the floating-point fault that abandons a calculation.
#include "sample_workbook.h"
#include "pc/fpu.h"
#include "workbook/calculation.h"
#include "workbook/record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace workbook;

// Stored and compared as the same double, so an untouched field matches exactly; any write to it,
// even of a nearly equal number, shows.
constexpr double sentinel = -12345.678;   // marks a derived field the calculation must not touch

class Calculation : public workbook_test::SampleWorkbookTest {
protected:
    // Derived doubles, named as in the field table; written through the bytes because
    // the record's fields are not aligned.
    void fill_derived_with_sentinels() {
        for (const char* name :
             {"real_return", "after_tax_factor", "after_tax_return", "real_after_tax_return",
              "ret_after_tax_factor", "ret_after_tax_return", "ret_real_after_tax_return",
              "inflation_factor", "growth_factor", "after_tax_growth_factor", "payout_factor",
              "real_payout_factor", "real_savings_factor", "savings_factor",
              "contribution_factor", "social_security_factor", "social_security_net",
              "pension_net", "other_income_net", "retirement_income_net", "expenses_needed",
              "income_gap", "income_gap_at_retirement", "annuity_income_net",
              "net_gap_at_retirement", "capital_for_expenses", "tax_deferred_grown",
              "contributions_grown", "tax_deferred_total", "tax_deferred_net", "taxable_grown",
              "savings_at_retirement", "pension_erosion_capital", "other_capital_needs_future",
              "total_capital_needed", "other_capital_sources_future", "total_resources",
              "personal_savings_needed", "savings_needed_today", "annual_savings_indexed",
              "annual_savings_level"}) {
            // The lookup goes through the field table so that the offset comes from the record's
            // own description. A misspelt name leaves the pointer null.
            const FieldInfo* f = nullptr;
            for (const FieldInfo& g : workbook_fields)
                if (std::strcmp(g.name, name) == 0) f = &g;
            // The type is checked before eight bytes are written: in a narrower field they would
            // spill over its neighbours. A failure leaves the helper only, not the calling test.
            ASSERT_TRUE(f && f->type == FieldType::f64) << name;
            std::memcpy(reinterpret_cast<unsigned char*>(&w) + f->offset, &sentinel, sizeof sentinel);
        }
        // These two are a float and a 16-bit integer, so they cannot go through the loop for
        // doubles and get markers of their own.
        w.savings_percent = static_cast<float>(sentinel);
        w.years_to_retirement = -77;
    }
};

TEST_F(Calculation, DefaultRatesGiveTheirFactors) {
    w.status = status_complete;
    w.current_age = 45;
    w.gross_income = 50000;
    w.after_tax_income = 36000;
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    // The unary plus makes a temporary copy. GoogleTest takes its arguments by reference, and a
    // reference cannot bind to a field of the packed record; the same form is used throughout
    // these tests.
    EXPECT_DOUBLE_EQ(+w.after_tax_factor, 1.0 - static_cast<double>(0.28f));
    EXPECT_NEAR(+w.after_tax_factor, 0.7199999988, 1e-10);
    EXPECT_EQ(+w.after_tax_return, 0.0648);
    // The default rates are floats, and their tail survives in this difference: 0.0648 less 0.04f
    // gives 0.0248000009. The fields compared exactly are rounded ones; 1.04 to the 20th is 2.1911
    // and is held as 2.19.
    EXPECT_NEAR(+w.real_after_tax_return, 0.0248000009, 1e-10);
    EXPECT_EQ(+w.social_security_factor, 0.86);
    EXPECT_EQ(+w.years_to_retirement, 20);
    EXPECT_EQ(+w.inflation_factor, 2.19);
}

// Figures worked by hand (and by an independent script) for the sample workbook.
TEST_F(Calculation, BothVariantsOfTheSampleWorkbook) {
    fill_sample();
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_EQ(+w.status, status_calculated);
    EXPECT_DOUBLE_EQ(+w.living_expenses, 29400.0);
    EXPECT_DOUBLE_EQ(+w.capital_for_expenses, 361565.93);
    EXPECT_NEAR(+w.pension_erosion_capital, 101675.74, 1e-9);
    EXPECT_DOUBLE_EQ(+w.tax_deferred_net, 243721.88);
    EXPECT_DOUBLE_EQ(+w.total_capital_needed, 531641.67);
    // Dividing this shortfall by the 61648.1 needed today gives 4.32, the growth up to retirement;
    // the periodic pair, 172935.35 and 40031.33, gives the same factor.
    EXPECT_DOUBLE_EQ(+w.personal_savings_needed, 266319.79);
    EXPECT_DOUBLE_EQ(+w.savings_needed_today, 61648.1);
    EXPECT_DOUBLE_EQ(+w.annual_savings_indexed, 3105.7);
    EXPECT_EQ(+w.savings_percent, 0.052f);
    EXPECT_DOUBLE_EQ(+w.annual_savings_level, 4559.77);

    // A workbook that is already calculated can be calculated again without a reset. The
    // tax-deferred savings are now worth 93384.44 more, and the personal savings needed fall by
    // just that amount: 266319.79 to 172935.35.
    ASSERT_EQ(calculate(calc_periodic), calc_ok);
    EXPECT_NEAR(+w.tax_deferred_net, 337106.3185250861, 1e-8);
    EXPECT_DOUBLE_EQ(+w.total_capital_needed, 531641.67);
    EXPECT_DOUBLE_EQ(+w.personal_savings_needed, 172935.35);
    EXPECT_DOUBLE_EQ(+w.savings_needed_today, 40031.33);
    EXPECT_EQ(+w.savings_percent, 0.034f);
    EXPECT_DOUBLE_EQ(+w.annual_savings_level, 2960.9);
}

// Without taxes in retirement, level withdrawals at the same rate are worth the total.
TEST_F(Calculation, PeriodicWithdrawalsWithoutTaxesAreWorthTheTotal) {
    fill_sample();
    w.ret_fed_tax_rate = 0.0f;
    w.ret_state_tax_rate = 0.0f;
    ASSERT_EQ(calculate(calc_periodic), calc_ok);
    // A ratio keeps the tolerance independent of the size of the savings; 0.001 leaves room for
    // rounding along the way.
    EXPECT_NEAR(+w.tax_deferred_net / +w.tax_deferred_total, 1.0, 0.001);
}

TEST_F(Calculation, ResourcesAboveTheNeedSucceedWithNegativeResults) {
    fill_sample();
    w.tax_deferred_savings = 80000.0;
    w.taxable_investments = 25000.0;
    w.other_capital_sources = 15000.0;
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    // A surplus is reported as a negative need and is no failure. Only a positive need has to come
    // with a percentage that is not negative.
    EXPECT_DOUBLE_EQ(+w.personal_savings_needed, -206654.21);
    EXPECT_LT(+w.savings_percent, 0.0f);
    EXPECT_EQ(+w.savings_percent, -0.04f);
}

TEST_F(Calculation, NoIncomeGapNeedsNoCapitalForExpenses) {
    fill_sample();
    w.social_security = 40000.0;   // more than the expenses
    // The markers go in after the sample and the changed input, so that a field still holding one
    // afterwards was skipped by this calculation.
    fill_derived_with_sentinels();
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_LE(+w.income_gap, 0.0);
    // The capital is set to zero explicitly, while the three intermediate fields below are left
    // alone. A stale capital figure would otherwise enter the total.
    EXPECT_EQ(+w.capital_for_expenses, 0.0);
    EXPECT_EQ(+w.income_gap_at_retirement, sentinel);
    EXPECT_EQ(+w.annuity_income_net, sentinel);
    EXPECT_EQ(+w.net_gap_at_retirement, sentinel);

    const double needed = w.personal_savings_needed;
    // The annuity counts only against an income gap. With no gap, even 900000 must leave the
    // savings needed exactly as they were.
    w.annuity_income = 900000.0;
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_EQ(+w.personal_savings_needed, needed);
}

TEST_F(Calculation, IndexedPensionNeedsNoErosionCapital) {
    fill_sample();
    w.pension_indexed = 1;
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_EQ(+w.pension_erosion_capital, 0.0);
    // Dropping the erosion capital lowers the total by its full amount, to 429965.93, so nothing
    // else in the total depends on the indexing.
    EXPECT_DOUBLE_EQ(+w.total_capital_needed, 531641.67 - 101675.74);
}

TEST_F(Calculation, UntaxedSocialSecurityKeepsItsFullValue) {
    fill_sample();
    w.social_security_taxable = 0;
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_EQ(+w.social_security_factor, 1.0);
    EXPECT_EQ(+w.social_security_net, 14000.0);
}

struct LimitCase {
    const char* what;
    double other_capital_needs;
    double other_capital_sources;
};

TEST_F(Calculation, ResultsBeyondTheLimitFail) {
    const LimitCase cases[] = {
        {"capital needed only", 2e11, 2e11},   // resources as large: the shortfall is small
        {"savings needed only", 0, 2e11},   // the capital stays small, the shortfall does not
    };
    // Two fields are tested against the limit. In the second case sources without needs make the
    // shortfall hugely negative, so the limit applies to its size and not just to positive values.
    for (const LimitCase& c : cases) {
        fill_sample();
        w.other_capital_needs = c.other_capital_needs;
        w.other_capital_sources = c.other_capital_sources;
        EXPECT_EQ(calculate(calc_lump_sum), calc_failed) << c.what;
        EXPECT_EQ(+w.status, status_failed) << c.what;
    }
}

TEST_F(Calculation, PositiveNeedWithoutPositivePercentageFails) {
    fill_sample();
    // The need stays positive while the income is negative, so the percentage comes out below
    // zero; such a result is refused instead of shown.
    w.gross_income = -60000.0;   // only a file can hold this
    EXPECT_EQ(calculate(calc_lump_sum), calc_failed);
    EXPECT_EQ(+w.status, status_failed);
}

TEST_F(Calculation, PercentageRoundedToZeroPasses) {
    fill_sample();
    // About 3100 of 1e9 is 0.0000031, which rounds to 0.000. The test for a positive percentage
    // must not reject this rounded zero.
    w.gross_income = 1e9;   // a positive need of a few thousand a year is 0.000 of this
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_GT(+w.personal_savings_needed, 0.0);
    EXPECT_EQ(+w.savings_percent, 0.0f);
}

TEST_F(Calculation, IncompleteWorkbookOnlyRefreshesTheExpenses) {
    w.after_tax_income = 40000.0;
    fill_derived_with_sentinels();
    EXPECT_EQ(calculate(calc_lump_sum), calc_incomplete);
    // The float 0.7f times 40000 is 27999.9995, so the expected figure needs the same rounding to
    // cents, which gives 28000.
    EXPECT_DOUBLE_EQ(+w.living_expenses, round2(static_cast<double>(0.7f) * 40000.0));
    EXPECT_EQ(+w.real_return, sentinel);
    EXPECT_EQ(+w.years_to_retirement, -77);
    EXPECT_EQ(+w.status, status_incomplete);
}

TEST_F(Calculation, RefreshSumsTheItemsWhateverTheStatus) {
    for (int16_t status : {status_incomplete, status_complete, status_calculated}) {
        w.status = status;
        w.expense_mode = expenses_itemized_stale;
        for (int k = 0; k < expense_items; ++k) w.retirement_expenses[k] = 100.0 + k;
        fill_derived_with_sentinels();
        // A refresh gives calc_incomplete even for a complete or calculated workbook, because it
        // stops after the expenses; the caller cannot read it as a statement about the status.
        EXPECT_EQ(calculate(calc_refresh), calc_incomplete);
        // The eleven items run from 100 to 110, together 1155 a month, and the total is kept per
        // year: 13860.
        EXPECT_DOUBLE_EQ(+w.living_expenses, 12.0 * (1100.0 + 55.0));
        EXPECT_EQ(+w.expense_mode, expenses_itemized_stale);   // unchanged by a refresh
        EXPECT_EQ(+w.real_return, sentinel);
        EXPECT_EQ(+w.status, status);
    }
}

TEST_F(Calculation, RefreshInRatioModeUsesTheRatio) {
    w.after_tax_income = 30000.0;
    // An item is filled in to show that this mode ignores it: summing would give 6000 a year, the
    // ratio gives 0.7 of 30000.
    w.retirement_expenses[0] = 500.0;
    EXPECT_EQ(calculate(calc_refresh), calc_incomplete);
    EXPECT_DOUBLE_EQ(+w.living_expenses, 21000.0);
}

TEST_F(Calculation, ExpenseModeMovesFromStaleToCurrent) {
    fill_sample();
    w.expense_mode = expenses_itemized_stale;
    w.retirement_expenses[0] = 2000.0;
    w.retirement_expenses[10] = 450.5;
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_DOUBLE_EQ(+w.living_expenses, 12.0 * 2450.5);
    // The full calculation marks the sum as up to date, unlike a refresh. From then on the items
    // are no longer added up, which is what protects the typed total below.
    EXPECT_EQ(+w.expense_mode, expenses_itemized_current);

    // A current total is the user's: it stays as typed.
    w.living_expenses = 31000.0;
    ASSERT_EQ(calculate(calc_periodic), calc_ok);
    EXPECT_EQ(+w.living_expenses, 31000.0);
    EXPECT_EQ(+w.expenses_needed, 31000.0);
}

struct CheckCase {
    double living_expenses;
    int16_t mode_before;
    int16_t result;
    int16_t mode_after;
};

TEST_F(Calculation, CheckComparesItemsWithTheTotal) {
    // The items come to 12000 a year. A difference of 0.05 either way is accepted and 0.2 is not.
    // A mismatch moves the mode from current to stale, but leaves a stale or ratio mode as it is.
    const CheckCase cases[] = {
        {12000.05, expenses_itemized_current, 1, expenses_itemized_current},
        {11999.95, expenses_itemized_current, 1, expenses_itemized_current},
        {12000.2, expenses_itemized_current, 0, expenses_itemized_stale},
        {12000.2, expenses_itemized_stale, 0, expenses_itemized_stale},
        {12000.2, expenses_from_ratio, 0, expenses_from_ratio},
    };
    for (const CheckCase& c : cases) {
        for (int k = 0; k < expense_items; ++k) w.retirement_expenses[k] = 0.0;
        w.retirement_expenses[0] = 600.0;
        w.retirement_expenses[3] = 400.0;   // 1000.00 a month
        w.living_expenses = c.living_expenses;
        w.expense_mode = c.mode_before;
        EXPECT_EQ(calculate(calc_check), c.result) << c.living_expenses;
        EXPECT_EQ(+w.expense_mode, c.mode_after) << c.living_expenses;
        // The check reports and may change the mode, but it must not correct the total.
        EXPECT_EQ(+w.living_expenses, c.living_expenses);
    }
}

TEST_F(Calculation, ClearEmptiesTheRetirementItemsOnly) {
    for (int k = 0; k < expense_items; ++k) {
        w.current_expenses[k] = 10.0 * k;
        w.retirement_expenses[k] = 20.0 * k;
    }
    w.living_expenses = 5000.0;
    // Clearing reports 1 and also sets the yearly total to zero, which would otherwise describe
    // items that are gone.
    EXPECT_EQ(calculate(calc_clear), 1);
    for (int k = 0; k < expense_items; ++k) {
        EXPECT_EQ(+w.retirement_expenses[k], 0.0);
        EXPECT_EQ(+w.current_expenses[k], 10.0 * k);
    }
    EXPECT_EQ(+w.living_expenses, 0.0);
}

TEST_F(Calculation, FirstCallArmsTheTraps) {
    // An earlier calculation in this process may have left the traps armed, so they are disarmed
    // first to make the change visible.
    pc::fpu_disarm_traps();
    EXPECT_FALSE(pc::fpu_traps_armed());
    calculate(calc_check);
    EXPECT_TRUE(pc::fpu_traps_armed());
}

// Equal ages leave no years to save in: the savings factors are 0 and the division of
// step 41 faults. The fields from there on keep what they held.
TEST_F(Calculation, FaultAbandonsTheCalculationWhereItHappens) {
    fill_sample();
    // A successful run first gives the three annual fields real values, against which the
    // abandoned run can be compared.
    ASSERT_EQ(calculate(calc_lump_sum), calc_ok);
    const double indexed = w.annual_savings_indexed;
    const float percent = w.savings_percent;
    const double level = w.annual_savings_level;

    w.current_age = w.retirement_age;
    EXPECT_EQ(calculate(calc_lump_sum), calc_failed);
    EXPECT_EQ(+w.status, status_failed);
    EXPECT_EQ(+w.years_to_retirement, 0);
    EXPECT_EQ(+w.real_savings_factor, 0.0);
    EXPECT_EQ(+w.savings_factor, 0.0);
    EXPECT_DOUBLE_EQ(+w.savings_needed_today, +w.personal_savings_needed);   // growth over 0 years
    EXPECT_EQ(+w.annual_savings_indexed, indexed);
    EXPECT_EQ(+w.savings_percent, percent);
    EXPECT_EQ(+w.annual_savings_level, level);
    // These three conditions let the next call work: no calculation marked as running, traps armed
    // again, and no fault flag left that would be blamed on later arithmetic.
    EXPECT_FALSE(calculation_running());
    EXPECT_TRUE(pc::fpu_traps_armed());
    EXPECT_EQ(pc::fpu_faults(), 0u);

    // The same workbook calculates again once the ages are sound.
    w.current_age = 40;
    EXPECT_EQ(calculate(calc_lump_sum), calc_ok);
    EXPECT_EQ(+w.status, status_calculated);
}

// A denormal rate can only come from a file; reading it faults in the first step.
TEST_F(Calculation, FaultInTheFirstStepChangesNoField) {
    fill_sample();
    fill_derived_with_sentinels();
    w.inflation_rate = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ(calculate(calc_periodic), calc_failed);
    // The failure is still recorded in the status, although no derived field has been written.
    EXPECT_EQ(+w.status, status_failed);
    EXPECT_EQ(+w.real_return, sentinel);
    EXPECT_EQ(+w.annual_savings_level, sentinel);
    EXPECT_EQ(+w.years_to_retirement, -77);
}

// Thirty thousand years of growth overflow inside the library's power function.
TEST_F(Calculation, OverflowInAGrowthFactorFails) {
    fill_sample();
    fill_derived_with_sentinels();
    w.retirement_age = 32000;   // only a file can hold this
    EXPECT_EQ(calculate(calc_lump_sum), calc_failed);
    // The years and the rates are computed before the growth factors, so they hold new values:
    // 32000 less 40 is 31960. The factor that overflows is not stored, nor is the one after it.
    EXPECT_EQ(+w.years_to_retirement, 31960);
    EXPECT_NE(+w.ret_real_after_tax_return, sentinel);
    EXPECT_EQ(+w.inflation_factor, sentinel);
    EXPECT_EQ(+w.growth_factor, sentinel);
    EXPECT_FALSE(calculation_running());
}

TEST_F(Calculation, NotANumberFromAFileFailsTheCalculation) {
    fill_sample();
    // A quiet NaN passes through arithmetic without raising a fault, so the traps alone do not
    // catch it; the calculation has to refuse it by looking at values.
    w.mortgage_balance = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(calculate(calc_lump_sum), calc_failed);
    EXPECT_EQ(+w.status, status_failed);
    fill_sample();
    w.living_expenses = std::numeric_limits<double>::quiet_NaN();
    // In this mode the total is used as it stands. The other modes would compute it anew and so
    // remove the NaN before it could matter.
    w.expense_mode = expenses_itemized_current;
    EXPECT_EQ(calculate(calc_lump_sum), calc_failed);
}

using CalculationDeathTest = Calculation;

// Outside the running steps a fault ends the program.
TEST_F(CalculationDeathTest, FaultOutsideTheStepsEndsTheProgram) {
    // The threadsafe style runs the statement in a freshly started copy of the test program, so
    // the fatal fault cannot disturb this process. The volatile operands below keep the division
    // from being worked out at compile time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fill_sample();
            calculate(calc_check);   // arms the traps
            volatile double zero = 0.0;
            volatile double x = 1.0 / zero;
            (void)x;
        },
        ::testing::ExitedWithCode(1), "");
}

// The living expenses come before the running steps, but a fault there fails the
// calculation too, and the traps stay armed afterwards.
TEST_F(Calculation, AFaultInTheLivingExpensesFailsTheCalculation) {
    // In the second case 0.7 of 1e308 is 7e307, which still fits a double; the overflow comes
    // after the product, yet before the total is stored.
    const struct {
        const char* name;
        float ratio;
        double income;
    } cases[] = {
        {"denormal ratio", std::numeric_limits<float>::denorm_min(), 42000.0},
        {"overflow", 0.7f, 1e308},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill_sample();
        w.expense_mode = expenses_from_ratio;
        w.living_ratio = c.ratio;
        w.after_tax_income = c.income;
        const double before = w.living_expenses;
        EXPECT_EQ(calculate(calc_lump_sum), calc_failed);
        EXPECT_EQ(+w.status, status_failed);
        // The total is written only once its value is finished, so a fault on the way leaves the
        // earlier figure in place.
        EXPECT_EQ(+w.living_expenses, before);
        EXPECT_TRUE(pc::fpu_traps_armed());
    }
}

} // namespace
