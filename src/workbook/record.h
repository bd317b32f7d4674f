// The workbook record: the user's answers and every value the calculation derives from
// them, in one global 665-byte record. The same bytes, in the same order, are the body of
// a workbook file (after the 6-byte signature), so the layout below is a file format.
#pragma once
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace workbook {

static_assert(std::endian::native == std::endian::little,
              "the record is read and written as little-endian bytes");
static_assert(std::numeric_limits<float>::is_iec559 && std::numeric_limits<double>::is_iec559,
              "float32 and float64 fields are IEEE single and double precision");

constexpr int expense_items = 11;

// Values of `status`.
constexpr int16_t status_incomplete = 0;
constexpr int16_t status_complete = 1;
constexpr int16_t status_calculated = 2;
constexpr int16_t status_failed = -2;

// Values of `expense_mode`.
constexpr int16_t expenses_from_ratio = 0;
constexpr int16_t expenses_itemized_stale = 1;
constexpr int16_t expenses_itemized_current = 2;

#pragma pack(push, 1)
struct Workbook {
    int16_t status;
    float inflation_rate;
    float return_rate;
    double real_return;
    float fed_tax_rate;
    float state_tax_rate;
    double after_tax_factor;
    double gross_income;
    double after_tax_income;
    double after_tax_return;
    double real_after_tax_return;
    int16_t current_age;
    int16_t years_to_retirement;
    int16_t retirement_age;
    uint8_t retirement_age_unset;
    float ret_fed_tax_rate;
    float ret_state_tax_rate;
    double ret_after_tax_factor;
    double ret_after_tax_return;
    double ret_real_after_tax_return;
    int16_t years_in_retirement;
    int16_t expense_mode;
    double inflation_factor;
    double growth_factor;
    double after_tax_growth_factor;
    double payout_factor;
    double real_payout_factor;
    double real_savings_factor;
    double savings_factor;
    double contribution_factor;
    float living_ratio;
    double current_expenses[expense_items];     // monthly, for display only
    double retirement_expenses[expense_items];  // monthly, enter the calculation
    double living_expenses;
    double social_security;
    int16_t social_security_taxable;
    double social_security_factor;
    double social_security_net;
    double pension;
    double pension_net;
    int16_t pension_indexed;
    double other_income;
    double other_income_net;
    double retirement_income_net;
    double expenses_needed;
    double income_gap;
    double income_gap_at_retirement;
    double annuity_income;
    double annuity_income_net;
    double net_gap_at_retirement;
    double capital_for_expenses;
    double tax_deferred_savings;
    double tax_deferred_grown;
    double employer_contributions;
    double contributions_grown;
    double tax_deferred_total;
    double tax_deferred_net;
    double taxable_investments;
    double taxable_grown;
    double savings_at_retirement;
    double pension_erosion_capital;
    double mortgage_balance;
    double other_loans;
    double other_capital_needs;
    double other_capital_needs_future;
    double total_capital_needed;
    double other_capital_sources;
    double other_capital_sources_future;
    double total_resources;
    double personal_savings_needed;
    double savings_needed_today;
    double annual_savings_indexed;
    float savings_percent;
    double annual_savings_level;
};
#pragma pack(pop)

constexpr std::size_t record_size = 665;
static_assert(sizeof(Workbook) == record_size);
static_assert(alignof(Workbook) == 1);

#define WB_AT(field, offset) static_assert(offsetof(Workbook, field) == (offset), #field)
WB_AT(status, 0);
WB_AT(inflation_rate, 2);
WB_AT(return_rate, 6);
WB_AT(real_return, 10);
WB_AT(fed_tax_rate, 18);
WB_AT(state_tax_rate, 22);
WB_AT(after_tax_factor, 26);
WB_AT(gross_income, 34);
WB_AT(after_tax_income, 42);
WB_AT(after_tax_return, 50);
WB_AT(real_after_tax_return, 58);
WB_AT(current_age, 66);
WB_AT(years_to_retirement, 68);
WB_AT(retirement_age, 70);
WB_AT(retirement_age_unset, 72);
WB_AT(ret_fed_tax_rate, 73);
WB_AT(ret_state_tax_rate, 77);
WB_AT(ret_after_tax_factor, 81);
WB_AT(ret_after_tax_return, 89);
WB_AT(ret_real_after_tax_return, 97);
WB_AT(years_in_retirement, 105);
WB_AT(expense_mode, 107);
WB_AT(inflation_factor, 109);
WB_AT(growth_factor, 117);
WB_AT(after_tax_growth_factor, 125);
WB_AT(payout_factor, 133);
WB_AT(real_payout_factor, 141);
WB_AT(real_savings_factor, 149);
WB_AT(savings_factor, 157);
WB_AT(contribution_factor, 165);
WB_AT(living_ratio, 173);
WB_AT(current_expenses, 177);
WB_AT(retirement_expenses, 265);
WB_AT(living_expenses, 353);
WB_AT(social_security, 361);
WB_AT(social_security_taxable, 369);
WB_AT(social_security_factor, 371);
WB_AT(social_security_net, 379);
WB_AT(pension, 387);
WB_AT(pension_net, 395);
WB_AT(pension_indexed, 403);
WB_AT(other_income, 405);
WB_AT(other_income_net, 413);
WB_AT(retirement_income_net, 421);
WB_AT(expenses_needed, 429);
WB_AT(income_gap, 437);
WB_AT(income_gap_at_retirement, 445);
WB_AT(annuity_income, 453);
WB_AT(annuity_income_net, 461);
WB_AT(net_gap_at_retirement, 469);
WB_AT(capital_for_expenses, 477);
WB_AT(tax_deferred_savings, 485);
WB_AT(tax_deferred_grown, 493);
WB_AT(employer_contributions, 501);
WB_AT(contributions_grown, 509);
WB_AT(tax_deferred_total, 517);
WB_AT(tax_deferred_net, 525);
WB_AT(taxable_investments, 533);
WB_AT(taxable_grown, 541);
WB_AT(savings_at_retirement, 549);
WB_AT(pension_erosion_capital, 557);
WB_AT(mortgage_balance, 565);
WB_AT(other_loans, 573);
WB_AT(other_capital_needs, 581);
WB_AT(other_capital_needs_future, 589);
WB_AT(total_capital_needed, 597);
WB_AT(other_capital_sources, 605);
WB_AT(other_capital_sources_future, 613);
WB_AT(total_resources, 621);
WB_AT(personal_savings_needed, 629);
WB_AT(savings_needed_today, 637);
WB_AT(annual_savings_indexed, 645);
WB_AT(savings_percent, 653);
WB_AT(annual_savings_level, 657);
#undef WB_AT

// Whether the answers differ from those of the last save or load (or of the last reset,
// a workbook with nothing typed): the questions' and the spreadsheet's values, the
// yes-and-no answers and the choice between a share of income and itemized expenses.
// The calculation's values and the screens' own marks do not count.
bool answers_unsaved();
// The answers as they are now count as saved (after a save, a load or a reset).
void mark_answers_saved();

// A description of every field in record order, for code that walks the record generically
// (the batch output, tests). Values are read from the bytes with memcpy, never in place.
enum class FieldType : uint8_t { i16, u8, f32, f64 };

struct FieldInfo {
    const char* name;
    uint16_t offset;
    FieldType type;
    uint8_t count;   // 11 for the expense items, 1 for everything else
};

constexpr std::size_t field_type_size(FieldType t) {
    switch (t) {
    case FieldType::i16: return 2;
    case FieldType::u8: return 1;
    case FieldType::f32: return 4;
    case FieldType::f64: return 8;
    }
    return 0;
}

#define WB_FIELD(field, type)                                                         \
    FieldInfo {                                                                       \
        #field, static_cast<uint16_t>(offsetof(Workbook, field)), FieldType::type,    \
            static_cast<uint8_t>(sizeof(Workbook::field) / field_type_size(FieldType::type)) \
    }
inline constexpr std::array workbook_fields = {
    WB_FIELD(status, i16),
    WB_FIELD(inflation_rate, f32),
    WB_FIELD(return_rate, f32),
    WB_FIELD(real_return, f64),
    WB_FIELD(fed_tax_rate, f32),
    WB_FIELD(state_tax_rate, f32),
    WB_FIELD(after_tax_factor, f64),
    WB_FIELD(gross_income, f64),
    WB_FIELD(after_tax_income, f64),
    WB_FIELD(after_tax_return, f64),
    WB_FIELD(real_after_tax_return, f64),
    WB_FIELD(current_age, i16),
    WB_FIELD(years_to_retirement, i16),
    WB_FIELD(retirement_age, i16),
    WB_FIELD(retirement_age_unset, u8),
    WB_FIELD(ret_fed_tax_rate, f32),
    WB_FIELD(ret_state_tax_rate, f32),
    WB_FIELD(ret_after_tax_factor, f64),
    WB_FIELD(ret_after_tax_return, f64),
    WB_FIELD(ret_real_after_tax_return, f64),
    WB_FIELD(years_in_retirement, i16),
    WB_FIELD(expense_mode, i16),
    WB_FIELD(inflation_factor, f64),
    WB_FIELD(growth_factor, f64),
    WB_FIELD(after_tax_growth_factor, f64),
    WB_FIELD(payout_factor, f64),
    WB_FIELD(real_payout_factor, f64),
    WB_FIELD(real_savings_factor, f64),
    WB_FIELD(savings_factor, f64),
    WB_FIELD(contribution_factor, f64),
    WB_FIELD(living_ratio, f32),
    WB_FIELD(current_expenses, f64),
    WB_FIELD(retirement_expenses, f64),
    WB_FIELD(living_expenses, f64),
    WB_FIELD(social_security, f64),
    WB_FIELD(social_security_taxable, i16),
    WB_FIELD(social_security_factor, f64),
    WB_FIELD(social_security_net, f64),
    WB_FIELD(pension, f64),
    WB_FIELD(pension_net, f64),
    WB_FIELD(pension_indexed, i16),
    WB_FIELD(other_income, f64),
    WB_FIELD(other_income_net, f64),
    WB_FIELD(retirement_income_net, f64),
    WB_FIELD(expenses_needed, f64),
    WB_FIELD(income_gap, f64),
    WB_FIELD(income_gap_at_retirement, f64),
    WB_FIELD(annuity_income, f64),
    WB_FIELD(annuity_income_net, f64),
    WB_FIELD(net_gap_at_retirement, f64),
    WB_FIELD(capital_for_expenses, f64),
    WB_FIELD(tax_deferred_savings, f64),
    WB_FIELD(tax_deferred_grown, f64),
    WB_FIELD(employer_contributions, f64),
    WB_FIELD(contributions_grown, f64),
    WB_FIELD(tax_deferred_total, f64),
    WB_FIELD(tax_deferred_net, f64),
    WB_FIELD(taxable_investments, f64),
    WB_FIELD(taxable_grown, f64),
    WB_FIELD(savings_at_retirement, f64),
    WB_FIELD(pension_erosion_capital, f64),
    WB_FIELD(mortgage_balance, f64),
    WB_FIELD(other_loans, f64),
    WB_FIELD(other_capital_needs, f64),
    WB_FIELD(other_capital_needs_future, f64),
    WB_FIELD(total_capital_needed, f64),
    WB_FIELD(other_capital_sources, f64),
    WB_FIELD(other_capital_sources_future, f64),
    WB_FIELD(total_resources, f64),
    WB_FIELD(personal_savings_needed, f64),
    WB_FIELD(savings_needed_today, f64),
    WB_FIELD(annual_savings_indexed, f64),
    WB_FIELD(savings_percent, f32),
    WB_FIELD(annual_savings_level, f64),
};
#undef WB_FIELD

// The table covers the record without gaps or overlaps.
constexpr bool fields_tile_the_record() {
    std::size_t at = 0;
    for (const FieldInfo& f : workbook_fields) {
        if (f.offset != at) return false;
        at += field_type_size(f.type) * f.count;
    }
    return at == record_size;
}
static_assert(fields_tile_the_record());

// The one record of the run.
Workbook& record();

// Sets `status` 0, the defaults of the answers, the expense items of retirement and the
// living expenses to 0 and the expense mode to 0. The derived fields and the current
// expense items keep whatever they held.
void workbook_reset();

// For a record just read from a file, before any arithmetic on it: false when a number
// holds NaN or infinity (a damaged file, to be refused); denormal numbers become zero.
// Works on the bits, so no floating-point fault can come of it.
bool record_numbers_sound(Workbook& w);

int16_t workbook_is_complete();   // `status`
void mark_complete();             // `status` = 1

// The other workbook state, not saved with the record.
constexpr std::size_t max_name = 19;
const char* current_name();                  // upper-case name with ".CLV", empty for a new workbook
void set_current_name(std::string_view name); // keeps at most 19 characters
bool new_workbook_flag();                    // set at start and when a new workbook is begun
void set_new_workbook_flag(bool on);

// Power-on state for tests: a zeroed record, no name, the new workbook flag set.
void record_state_reset();

} // namespace workbook
