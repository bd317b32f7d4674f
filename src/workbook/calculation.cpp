#include "workbook/calculation.h"

#include "pc/fpu.h"
#include "workbook/record.h"

#include <array>
#include <cmath>
#include <type_traits>

namespace workbook {

namespace {

struct CalcState {
    bool traps_installed = false;
    bool running = false;   // the full calculation's steps are under way
};
CalcState state;

constexpr std::array<double, 8> powers_of_ten = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7};
constexpr std::array<double, 8> halves = {0.5,    0.05,    0.005,    0.0005,
                                          0.00005, 0.000005, 0.0000005, 0.00000005};

constexpr double months_per_year = 12.0;
constexpr double expense_tolerance = 0.1;
constexpr double rate_threshold = 1e-6;
constexpr double result_limit = 1e11;
constexpr double taxable_share_divisor = 2.0;

// Rates and percentages are kept in single precision and widened before any arithmetic
// (a denormal one from a file faults there).
inline double wide(float f) { return pc::fpu_operand(f); }

double items_total(const Workbook& w) {
    double sum = 0.0;
    for (int k = 0; k < expense_items; ++k) sum += w.retirement_expenses[k];
    return months_per_year * sum;
}

// Pins a step's value (computed before the flags are read, stored only after) and tells
// whether computing it raised a fault. The memory barrier keeps the next step's reads of
// the record after the test.
template <typename T>
bool step_faulted(T& v) {
    if constexpr (std::is_floating_point_v<T>) v = pc::fpu_settle(v);
    bool faulted = pc::fpu_faults() != 0;
    asm volatile("" ::: "memory");
    return faulted;
}

// Each step computes its value at full precision, converts it to the field's width and
// stores it, unless the step faulted: then the calculation is abandoned and this field
// and all later ones keep what they held.
#define STEP(field, expr)                                        \
    do {                                                         \
        using Field_ = std::remove_cvref_t<decltype(w.field)>;   \
        Field_ value_ = static_cast<Field_>(expr);               \
        if (step_faulted(value_)) return false;                  \
        w.field = value_;                                        \
    } while (0)

// The 43 steps in their order. False when a fault abandoned them.
bool run_steps(Workbook& w, int16_t mode) {
    STEP(real_return, wide(w.return_rate) - wide(w.inflation_rate));
    STEP(after_tax_factor, 1.0 - (wide(w.fed_tax_rate) + wide(w.state_tax_rate)));
    STEP(after_tax_return, round4(wide(w.return_rate) * w.after_tax_factor));
    STEP(real_after_tax_return, w.after_tax_return - wide(w.inflation_rate));
    STEP(years_to_retirement, w.retirement_age - w.current_age);
    STEP(ret_after_tax_factor, 1.0 - (wide(w.ret_fed_tax_rate) + wide(w.ret_state_tax_rate)));
    STEP(ret_after_tax_return, round4(wide(w.return_rate) * w.ret_after_tax_factor));
    STEP(ret_real_after_tax_return, w.ret_after_tax_return - wide(w.inflation_rate));

    const double to_retirement = w.years_to_retirement;
    const double in_retirement = w.years_in_retirement;
    STEP(inflation_factor, growth(wide(w.inflation_rate), to_retirement));
    STEP(growth_factor, growth(wide(w.return_rate), to_retirement));
    STEP(after_tax_growth_factor, growth(w.after_tax_return, to_retirement));
    STEP(payout_factor, annuity(w.ret_after_tax_return, in_retirement));
    STEP(real_payout_factor, annuity(w.ret_real_after_tax_return, in_retirement));
    STEP(real_savings_factor, annuity(w.real_after_tax_return, to_retirement));
    STEP(savings_factor, annuity(w.after_tax_return, to_retirement));
    STEP(contribution_factor, annuity(w.real_return, to_retirement));

    STEP(social_security_factor,
         w.social_security_taxable
             ? round4(1.0 - (wide(w.ret_fed_tax_rate) + wide(w.ret_state_tax_rate)) /
                                taxable_share_divisor)
             : 1.0);
    STEP(social_security_net, round2(w.social_security * w.social_security_factor));
    STEP(pension_net, round2(w.ret_after_tax_factor * w.pension));
    STEP(other_income_net, round2(w.ret_after_tax_factor * w.other_income));
    STEP(retirement_income_net, w.social_security_net + w.pension_net + w.other_income_net);
    STEP(expenses_needed, w.living_expenses);
    STEP(income_gap, w.expenses_needed - w.retirement_income_net);

    // Comparing a NaN is an invalid operation for the floating-point unit.
    if (std::isnan(w.income_gap)) return false;
    if (w.income_gap > 0.0) {
        STEP(income_gap_at_retirement, round2(w.inflation_factor * w.income_gap));
        STEP(annuity_income_net, round2(w.ret_after_tax_factor * w.annuity_income));
        STEP(net_gap_at_retirement, w.income_gap_at_retirement - w.annuity_income_net);
        STEP(capital_for_expenses, round2(w.real_payout_factor * w.net_gap_at_retirement));
    } else {
        STEP(capital_for_expenses, 0.0);
    }

    STEP(tax_deferred_grown, round2(w.growth_factor * w.tax_deferred_savings));
    STEP(contributions_grown,
         round2(w.employer_contributions * w.contribution_factor * w.growth_factor));
    STEP(tax_deferred_total, w.tax_deferred_grown + w.contributions_grown);
    if (mode == calc_lump_sum) {
        // Taken out at once, the savings are taxed at today's rates.
        STEP(tax_deferred_net, round2(w.tax_deferred_total * w.after_tax_factor));
    } else {
        // Level payments at the start of each year that use the total up at the pre-tax
        // return, taxed in retirement and discounted at the after-tax return.
        const double r = wide(w.return_rate);
        STEP(tax_deferred_net,
             annuity(w.ret_after_tax_return, in_retirement) *
                 ((r / (1.0 - std::pow(1.0 + r, -in_retirement))) * w.tax_deferred_total /
                  (1.0 + r) * w.ret_after_tax_factor));
    }
    STEP(taxable_grown, round2(w.after_tax_growth_factor * w.taxable_investments));
    STEP(savings_at_retirement, w.tax_deferred_net + w.taxable_grown);

    if (w.pension_indexed) {
        STEP(pension_erosion_capital, 0.0);
    } else {
        // A pension that does not follow inflation loses purchasing power over the years.
        STEP(pension_erosion_capital,
             [&w] {
                 double p = round2(w.pension_net * w.inflation_factor);
                 return round2(p * w.real_payout_factor) - round2(p * w.payout_factor);
             }());
    }
    STEP(other_capital_needs_future, round2(w.inflation_factor * w.other_capital_needs));
    STEP(total_capital_needed, w.capital_for_expenses + w.pension_erosion_capital +
                                   w.mortgage_balance + w.other_loans +
                                   w.other_capital_needs_future);
    STEP(other_capital_sources_future, round2(w.inflation_factor * w.other_capital_sources));
    STEP(total_resources, w.savings_at_retirement + w.other_capital_sources_future);
    STEP(personal_savings_needed, round2(w.total_capital_needed - w.total_resources));
    STEP(savings_needed_today, round2(w.personal_savings_needed / w.after_tax_growth_factor));
    STEP(annual_savings_indexed, round2(w.savings_needed_today / w.real_savings_factor));
    STEP(savings_percent, round3(w.annual_savings_indexed / w.gross_income));
    STEP(annual_savings_level, round2(w.savings_needed_today / w.savings_factor));
    return true;
}

#undef STEP

bool results_valid(const Workbook& w) {
    const double needed = w.personal_savings_needed;
    const double capital = w.total_capital_needed;
    const double percent = wide(w.savings_percent);
    // A NaN from a damaged file cannot be compared; such results are no results.
    if (std::isnan(needed) || std::isnan(capital) || std::isnan(percent)) return false;
    if (std::fabs(needed) >= result_limit) return false;
    if (std::fabs(capital) >= result_limit) return false;
    if ((needed > 0.0) == (percent > 0.0)) return true;
    return std::fabs(percent) < rate_threshold;   // a percentage rounded to zero
}

} // namespace

double round_to(double x, int n) {
    if (n < 0 || n > 4) return x;
    return std::floor((x + halves[n] + halves[n + 3]) * powers_of_ten[n]) / powers_of_ten[n];
}

double growth(double r, double n) { return round2(std::pow(1.0 + r, n)); }

double annuity(double r, double n) {
    if (std::fabs(r) < rate_threshold) return n;
    return round2(1.0 + (1.0 - std::pow(1.0 + r, -(n - 1.0))) / r);
}

int16_t calculate(int16_t mode) {
    if (!state.traps_installed) {
        pc::fpu_arm_traps();
        state.traps_installed = true;
    }
    Workbook& w = record();

    if (mode == calc_check) {
        bool agree;
        {
            pc::FpuQuiet quiet;   // huge items overflow: then they do not agree
            const double gap = pc::fpu_settle(std::fabs(items_total(w) - w.living_expenses));
            agree = pc::fpu_faults() == 0 && gap <= expense_tolerance;
        }
        if (agree) return 1;
        if (w.expense_mode != expenses_from_ratio) w.expense_mode = expenses_itemized_stale;
        return 0;
    }
    if (mode == calc_clear) {
        for (int k = 0; k < expense_items; ++k) w.retirement_expenses[k] = 0.0;
        w.living_expenses = 0.0;
        return 1;
    }
    if (mode != calc_lump_sum && mode != calc_periodic && mode != calc_refresh)
        return calc_incomplete;   // no such mode: nothing to do

    // The living expenses are a step too: a fault in it fails the calculation.
    bool expenses_ok = true;
    {
        pc::FpuQuiet quiet;
        double expenses = w.living_expenses;
        bool changed = false;
        if (w.expense_mode == expenses_from_ratio) {
            expenses = round2(wide(w.living_ratio) * w.after_tax_income);
            changed = true;
        } else if (w.expense_mode == expenses_itemized_stale || mode == calc_refresh) {
            expenses = items_total(w);
            changed = true;
        }
        // Any other expense mode keeps the total the user may have typed.
        if (step_faulted(expenses)) {
            expenses_ok = false;
        } else if (changed) {
            w.living_expenses = expenses;
            if (w.expense_mode == expenses_itemized_stale && mode != calc_refresh)
                w.expense_mode = expenses_itemized_current;
        }
    }
    if (!expenses_ok) {
        w.status = status_failed;
        return calc_failed;
    }

    if (w.status == status_incomplete || mode == calc_refresh) return calc_incomplete;

    bool ok;
    {
        pc::FpuQuiet quiet;   // faults only raise flags; each step tests them
        pc::fpu_clear_faults();
        state.running = true;
        ok = run_steps(w, mode);
        state.running = false;
        ok = ok && results_valid(w);
    }
    if (!ok) {
        w.status = status_failed;
        return calc_failed;
    }
    w.status = status_calculated;
    return calc_ok;
}

bool calculation_running() { return state.running; }

void calculation_reset() { state = CalcState{}; }

} // namespace workbook
