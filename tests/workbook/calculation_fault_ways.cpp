// The calculation's faults found both ways: by the hardware's floating-point flags and
// by checking the settled results (the way of hardware without flags, WebAssembly). On
// every fault case both give the same outcome and leave the same record, byte for byte,
// but for a NaN read from a damaged file: the flags let a quiet NaN run through the
// steps (it raises nothing) until the results are refused, while checking stops at the
// first step it reaches. Both fail the calculation and mark the workbook failed.
#include "sample_workbook.h"
#include "pc/fpu.h"
#include "workbook/calculation.h"
#include "workbook/record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

namespace {

using namespace workbook;

struct Outcome {
    int16_t result = 0;
    std::array<unsigned char, sizeof(Workbook)> bytes{};
    int16_t status = 0;
    bool armed_after = false;
};

class CalculationFaultWays : public workbook_test::SampleWorkbookTest {
protected:
    void TearDown() override {
        pc::fpu_set_checks_results(false);
        SampleWorkbookTest::TearDown();
    }

    template <typename Change>
    Outcome run(bool checks, Change change, int16_t mode) {
        pc::fpu_disarm_traps();
        record_state_reset();
        calculation_reset();
        workbook_reset();
        pc::fpu_set_checks_results(checks);
        fill_sample();
        change(w);
        Outcome o;
        o.result = calculate(mode);
        std::memcpy(o.bytes.data(), &w, sizeof(Workbook));
        o.status = w.status;
        o.armed_after = pc::fpu_traps_armed();
        EXPECT_EQ(pc::fpu_faults(), 0u) << "a fault flag left after the calculation";
        return o;
    }
};

TEST_F(CalculationFaultWays, FlagsAndChecksGiveTheSameOutcome) {
    using Change = void (*)(Workbook&);
    const struct {
        const char* name;
        Change change;
        int16_t mode;
        int16_t expected;
        bool same_record = true;
    } cases[] = {
        {"no fault", [](Workbook&) {}, calc_lump_sum, calc_ok},
        {"equal ages divide by zero", [](Workbook& w) { w.current_age = w.retirement_age; }, calc_lump_sum,
         calc_failed},
        {"denormal rate", [](Workbook& w) { w.inflation_rate = std::numeric_limits<float>::denorm_min(); },
         calc_periodic, calc_failed},
        {"growth overflows", [](Workbook& w) { w.retirement_age = 32000; }, calc_lump_sum, calc_failed},
        {"not a number", [](Workbook& w) { w.mortgage_balance = std::numeric_limits<double>::quiet_NaN(); },
         calc_lump_sum, calc_failed, false},
        {"not a number in the expenses",
         [](Workbook& w) {
             w.living_expenses = std::numeric_limits<double>::quiet_NaN();
             w.expense_mode = expenses_itemized_current;
         },
         calc_lump_sum, calc_failed, false},
        {"denormal expense ratio",
         [](Workbook& w) {
             w.expense_mode = expenses_from_ratio;
             w.living_ratio = std::numeric_limits<float>::denorm_min();
         },
         calc_lump_sum, calc_failed},
        {"expenses overflow",
         [](Workbook& w) {
             w.expense_mode = expenses_from_ratio;
             w.living_ratio = 0.7f;
             w.after_tax_income = 1e308;
         },
         calc_lump_sum, calc_failed},
        {"huge items do not agree",
         [](Workbook& w) {
             // The record is packed: its fields are written in place, never through a reference.
             for (int i = 0; i < expense_items; ++i) w.retirement_expenses[i] = 1e308;
             w.expense_mode = expenses_itemized_current;
         },
         calc_check, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome flags = run(false, c.change, c.mode);
        const Outcome checks = run(true, c.change, c.mode);
        EXPECT_EQ(flags.result, c.expected);
        EXPECT_EQ(checks.result, flags.result);
        if (c.same_record) {
            EXPECT_TRUE(checks.bytes == flags.bytes) << "the records differ";
        }
        EXPECT_EQ(checks.status, flags.status);
        EXPECT_TRUE(checks.armed_after);
        EXPECT_EQ(checks.armed_after, flags.armed_after);
    }
}

using CalculationFaultWaysDeathTest = CalculationFaultWays;

// A fault that checking finds outside a quiet stretch ends the program as the trap does.
TEST_F(CalculationFaultWaysDeathTest, ACheckedFaultOutsideTheStepsEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            pc::fpu_set_checks_results(true);
            fill_sample();
            calculate(calc_check);   // arms the traps
            volatile double zero = 0.0;
            pc::fpu_settle(1.0 / zero);
            std::_Exit(7);
        },
        ::testing::ExitedWithCode(1), "");
}

} // namespace
