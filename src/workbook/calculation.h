// The retirement calculation over the workbook record: capital needed, resources,
// personal savings needed and the share of income to save, for a one-time (mode 0) or
// a periodic (mode 1) withdrawal of the tax-deferred savings; and the upkeep of the
// itemized living expenses (modes 2 to 4).
#pragma once
#include <cstdint>

namespace workbook {

enum CalcMode : int16_t {
    calc_lump_sum = 0,     // full calculation, one-time withdrawal
    calc_periodic = 1,     // full calculation, periodic withdrawals
    calc_refresh = 2,      // living expenses from the items only; returns -1
    calc_check = 3,        // 1 when the items agree with the living expenses, else 0
    calc_clear = 4,        // clears the items of retirement and the total; returns 1
};

// Results of modes 0 and 1.
constexpr int16_t calc_ok = 0;
constexpr int16_t calc_incomplete = -1;
constexpr int16_t calc_failed = -2;

// Half up with a small bias to n places (0..4); other n return x unchanged.
double round_to(double x, int n);
inline double round2(double x) { return round_to(x, 2); }
inline double round3(double x) { return round_to(x, 3); }
inline double round4(double x) { return round_to(x, 4); }

// Compound growth factor (1 + r)^n, rounded to cents.
double growth(double r, double n);
// Present value of n yearly payments of 1 at the start of each year; n itself when r is
// (nearly) zero.
double annuity(double r, double n);

// Runs `mode` on the workbook record. A floating-point fault during a full calculation
// abandons it: the fields from the faulting step on keep their old values, `status`
// becomes -2 and the result is -2.
int16_t calculate(int16_t mode);

bool calculation_running();   // tests: the running mark
void calculation_reset();     // tests: as at program start (the fault traps not yet armed)

} // namespace workbook
