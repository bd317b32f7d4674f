// The 25 question descriptors: for each edited field of the workbook its range, its
// format on the screen, the cross-field check made after it is stored, and its row on
// the summary spreadsheet. Fixed data; the variables are offsets into the record.
#pragma once
#include "ui/edit_field_record.h"
#include "workbook/record.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace workbook {

// Formats (the field types of the edit fields).
constexpr int16_t format_integer = ui::fld_int;
constexpr int16_t format_money = ui::fld_double;
constexpr int16_t format_percent = ui::fld_percent;

// Cross-field checks, made once the value is stored.
enum QuestionCheck : int16_t {
    check_none = 0,
    check_tax = 1,       // fed_tax_rate + state_tax_rate below 1
    check_ret_tax = 2,   // the same in retirement
    check_ages = 3,      // retirement_age above current_age (once the retirement age was asked)
    check_incomes = 4,   // gross_income above after_tax_income
};

constexpr int16_t tag_two_fields = -2;   // the expense items: two fields on one screen
constexpr int16_t tag_plain = -1;        // not on the spreadsheet

constexpr uint16_t no_variable = 0xFFFF;

struct QuestionDescriptor {
    float minimum;
    float maximum;
    int16_t format;
    int16_t decimals;
    uint16_t variable;          // offset of the field in the record
    uint16_t second_variable;   // the expense items' retirement amount, else no_variable
    int16_t check;
    int16_t tag;
};

#define WB_OFF(field) static_cast<uint16_t>(offsetof(Workbook, field))
inline constexpr std::array<QuestionDescriptor, 25> questions = {{
    {0.0f, 0.2f, format_percent, 1, WB_OFF(inflation_rate), no_variable, check_none, 3},
    {0.01f, 0.3f, format_percent, 1, WB_OFF(return_rate), no_variable, check_none, 0},
    {0.0f, 0.999f, format_percent, 1, WB_OFF(fed_tax_rate), no_variable, check_tax, tag_plain},
    {0.0f, 0.999f, format_percent, 1, WB_OFF(state_tax_rate), no_variable, check_tax, tag_plain},
    {2.0f, 9999999.0f, format_money, 2, WB_OFF(gross_income), no_variable, check_incomes, tag_plain},
    {1.0f, 9999999.0f, format_money, 2, WB_OFF(after_tax_income), no_variable, check_incomes, tag_plain},
    {1.0f, 98.0f, format_integer, 0, WB_OFF(current_age), no_variable, check_ages, tag_plain},
    {40.0f, 99.0f, format_integer, 0, WB_OFF(retirement_age), no_variable, check_ages, 1},
    {0.0f, 0.999f, format_percent, 1, WB_OFF(ret_fed_tax_rate), no_variable, check_ret_tax, tag_plain},
    {0.0f, 0.999f, format_percent, 1, WB_OFF(ret_state_tax_rate), no_variable, check_ret_tax, tag_plain},
    {1.0f, 60.0f, format_integer, 0, WB_OFF(years_in_retirement), no_variable, check_none, 2},
    {0.01f, 1.0f, format_percent, 1, WB_OFF(living_ratio), no_variable, check_none, 4},
    {0.0f, 1319868.0f, format_money, 2, WB_OFF(living_expenses), no_variable, check_none, 4},
    {0.0f, 9999.0f, format_money, 2, WB_OFF(current_expenses), WB_OFF(retirement_expenses), check_none,
     tag_two_fields},
    {0.0f, 99999.0f, format_money, 2, WB_OFF(social_security), no_variable, check_none, tag_plain},
    {0.0f, 999999.0f, format_money, 2, WB_OFF(pension), no_variable, check_none, tag_plain},
    {0.0f, 999999.0f, format_money, 2, WB_OFF(other_income), no_variable, check_none, tag_plain},
    {0.0f, 999999.0f, format_money, 2, WB_OFF(annuity_income), no_variable, check_none, tag_plain},
    {0.0f, 9999999.0f, format_money, 2, WB_OFF(tax_deferred_savings), no_variable, check_none, 5},
    {0.0f, 99999.0f, format_money, 2, WB_OFF(employer_contributions), no_variable, check_none, tag_plain},
    {0.0f, 9999999.0f, format_money, 2, WB_OFF(taxable_investments), no_variable, check_none, 6},
    {0.0f, 999999.0f, format_money, 2, WB_OFF(mortgage_balance), no_variable, check_none, tag_plain},
    {0.0f, 999999.0f, format_money, 2, WB_OFF(other_loans), no_variable, check_none, tag_plain},
    {0.0f, 9999999.0f, format_money, 2, WB_OFF(other_capital_needs), no_variable, check_none, 7},
    {0.0f, 9999999.0f, format_money, 2, WB_OFF(other_capital_sources), no_variable, check_none, 8},
}};
#undef WB_OFF

constexpr int question_expense_item = 13;   // the descriptor of the expense items
constexpr int question_total_expenses = 12; // the typed total, used by the spreadsheet only

// Where a descriptor's variable lives in the record; `item` (0..10) picks the expense
// item for the two-field descriptor.
void* question_variable(const QuestionDescriptor& q, int item = 0);
void* question_second_variable(const QuestionDescriptor& q, int item = 0);

} // namespace workbook
