// The rounding rule and the growth and annuity factors of the retirement calculation.
#include "workbook/calculation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using workbook::annuity;
using workbook::growth;
using workbook::round_to;

struct RoundCase {
    double x;
    int places;
    double expected;
};

TEST(RoundTo, HalfUpWithBias) {
    const RoundCase cases[] = {
        {2.345, 2, 2.35},
        {2.3449996, 2, 2.35},      // the bias lifts it past the half
        {2.3449, 2, 2.34},
        {-2.345, 2, -2.34},        // halves go towards plus infinity
        {0.09 * 0.72, 4, 0.0648},
        {0.0648000025, 4, 0.0648},
        {0.1234567, 3, 0.123},
        {0.1235, 3, 0.124},
        {2.5, 0, 3.0},
        {-2.5, 0, -2.0},
        {2.4999999, 0, 3.0},       // stands for 2.5
        {1.23456, 1, 1.2},
        {0.0, 2, 0.0},
        {1234567.891, 2, 1234567.89},
    };
    for (const RoundCase& c : cases)
        EXPECT_DOUBLE_EQ(round_to(c.x, c.places), c.expected) << c.x << " to " << c.places;
}

TEST(RoundTo, PlacesOutsideTheTablesLeaveTheValue) {
    for (int n : {-1, 5, 7, 100}) EXPECT_EQ(round_to(2.3456789, n), 2.3456789) << n;
}

TEST(Growth, RoundedToCents) {
    EXPECT_DOUBLE_EQ(growth(0.04, 20), 2.19);
    EXPECT_DOUBLE_EQ(growth(0.09, 0), 1.0);
    EXPECT_DOUBLE_EQ(growth(0.09, 25), 8.62);   // 8.6230...
}

TEST(Annuity, EdgeTerms) {
    EXPECT_EQ(annuity(0.05, 1), 1.0);
    EXPECT_EQ(annuity(0.05, 0), 0.0);
    EXPECT_EQ(annuity(0.0, 25), 25.0);
    EXPECT_EQ(annuity(0.0000005, 25), 25.0);   // below the threshold: not rounded
    EXPECT_EQ(annuity(-0.0000005, 7), 7.0);
}

// The factor is the textbook present value of an annuity due, rounded to cents.
TEST(Annuity, MatchesThePresentValueOfAnAnnuityDue) {
    for (double r : {-0.05, -0.0152, 0.001, 0.01, 0.0248, 0.05, 0.0648, 0.09, 0.15, 0.3}) {
        for (int n : {1, 2, 3, 5, 10, 18, 25, 40, 60}) {
            const double pv = (1 + r) * (1 - std::pow(1 + r, -n)) / r;
            const double a = annuity(r, n);
            EXPECT_NEAR(a, pv, 0.005 + 1e-9) << "r " << r << " n " << n;
            EXPECT_NEAR(a * 100, std::round(a * 100), 1e-6) << "whole cents, r " << r;
        }
    }
}

} // namespace
