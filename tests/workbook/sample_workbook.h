// The workbook tests' starting point: a fresh record and calculation, and the sample
// workbook of a 40-year-old who still needs to save (its results are worked out in the
// calculation's own tests, its report written out by hand in the report's).
#pragma once
#include "pc/fpu.h"
#include "workbook/calculation.h"
#include "workbook/record.h"

#include <gtest/gtest.h>

namespace workbook_test {

class SampleWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        workbook::record_state_reset();
        workbook::calculation_reset();
        workbook::workbook_reset();
    }
    void TearDown() override {
        pc::fpu_disarm_traps();
        workbook::calculation_reset();
    }

    workbook::Workbook& w = workbook::record();

    void fill_sample() {
        w.state_tax_rate = 0.05f;
        w.gross_income = 60000.0;
        w.after_tax_income = 42000.0;
        w.current_age = 40;
        w.retirement_age = 65;
        w.ret_fed_tax_rate = 0.15f;
        w.ret_state_tax_rate = 0.03f;
        w.social_security = 14000.0;
        w.pension = 9000.0;
        w.other_income = 1000.0;
        w.annuity_income = 2000.0;
        w.tax_deferred_savings = 20000.0;
        w.employer_contributions = 1500.0;
        w.taxable_investments = 5000.0;
        w.mortgage_balance = 10000.0;
        w.other_loans = 5000.0;
        w.other_capital_needs = 20000.0;
        w.status = workbook::status_complete;
    }
};

} // namespace workbook_test
