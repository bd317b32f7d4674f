/*
 * Builds the results report as one string and sends it to the printer. report_text calculates
 * first, lists the inputs from the shared workbook record, then has append_results add a block for
 * each withdrawal variant. Numbers go through append_value, which borrows the ui field formatter
 * so that they line up in a fixed width. Both variants leave their results in the same record
 * fields, so each block must be written before the next calculation. report_node adds the printer
 * question.
 */
#include "workbook/report.h"

#include "pc/machine.h"
#include "ui/field_format.h"
#include "workbook/calculation.h"
#include "workbook/printer.h"
#include "workbook/record.h"

#include <array>

namespace workbook {

namespace {

constexpr char form_feed = 12;

// Anything but zero counts as yes. Both answers are padded to seven characters, so they end in the
// same column.
void append_yes_no(std::string& text, int16_t value) { text += value != 0 ? "    Yes" : "     No"; }

} // namespace

// Describes the variable as a ui::Field and lets var_to_buf turn it into text. The void pointer
// carries no type, so the caller must pair the format with what the variable really is.
void append_value(std::string& text, const void* variable, ValueFormat format, int width) {
    ui::Field field;
    field.width = static_cast<int16_t>(width);
    field.variable = const_cast<void*>(variable);   // only read
    switch (format) {
    case ValueFormat::money:
        field.type = ui::fld_double;
        field.decimals = 2;
        field.flags = ui::fld_commas | ui::fld_dollar;
        break;
    case ValueFormat::percentage:
        field.type = ui::fld_percent;
        field.decimals = 1;
        break;
    case ValueFormat::integer: field.type = ui::fld_int; break;
    }
    // 28 characters: the widest permitted field of 20, with room to spare for the terminator.
    std::array<char, result_width + 8> buffer{};
    // A width outside 0 to 20 appends nothing, which leaves a label without its value; the two
    // widths in use, 15 and 20, both pass.
    if (width < 0 || width > result_width) return;
    ui::var_to_buf(field, buffer.data());
    text += buffer.data();
}

// The record fields read here belong to the calculate call just made. A failed or incomplete
// calculation appends only its message, and an unknown status appends nothing.
void append_results(std::string& text, int variant) {
    const int16_t r = calculate(static_cast<int16_t>(variant));
    Workbook& w = record();
    switch (r) {
    case calc_failed:
        text += variant == 0 ? "||The lump sum" : "||The periodic";
        text += " withdrawal results cannot be calculated.";
        text += "|Please check the workbook data for errors.";
        break;
    case calc_incomplete:
        text += "||This workbook is incomplete and has not been";
        text += " calculated.|";
        break;
    case calc_ok:
        // The capital total appears once, in the one-time block; the periodic block starts
        // straight at its heading.
        if (variant == 0) {
            text += "||Total Capital Needed at Retirement:\t   ";
            append_value(text, &w.total_capital_needed, ValueFormat::money, result_width);
            text += "||One-time Withdrawal";
        } else {
            text += "||Periodic Withdrawal";
        }
        text += "|\tPersonal Savings Needed:\t\t   ";
        append_value(text, &w.personal_savings_needed, ValueFormat::money, result_width);
        text += "|\tPercentage of Gross Income that ";
        text += "|\t    Should Be Saved Annually:\t\t   ";
        // A negative share goes with a savings surplus and prints as N/A: 0.0 is still formatted
        // as a percentage, -0.02 is not.
        if (w.savings_percent >= 0.0f) append_value(text, &w.savings_percent, ValueFormat::percentage, result_width);
        else text += "                 N/A";
        break;
    default: break;
    }
}

std::string report_text() {
    calculate(calc_lump_sum);   // brings the record's derived values up to date
    const Workbook& w = record();
    using F = ValueFormat;
    std::string t;
    const auto value = [&t](const char* label, const void* variable, F format) {
        t += label;
        append_value(t, variable, format, input_width);
    };
    t += "|\t\t    Calvora Nestplan";
    t += "|\t\t\t    Personal Financial Data||";
    value("|Inflation Rate:\t\t\t\t\t", &w.inflation_rate, F::percentage);
    value("|Rate of Return on Your Investments:\t\t", &w.return_rate, F::percentage);
    value("|Current Federal Tax Rate:\t\t\t\t", &w.fed_tax_rate, F::percentage);
    value("|Current State Tax Rate:\t\t\t\t", &w.state_tax_rate, F::percentage);
    value("|Current Annual Gross Income:\t\t\t", &w.gross_income, F::money);
    value("|Current Annual After-tax Income:\t\t\t", &w.after_tax_income, F::money);
    value("|Your Current Age:\t\t\t\t\t", &w.current_age, F::integer);
    value("|Expected Retirement Age:\t\t\t\t", &w.retirement_age, F::integer);
    value("|Federal Tax Rate in Retirement:\t\t\t", &w.ret_fed_tax_rate, F::percentage);
    value("|State Tax Rate in Retirement:\t\t\t", &w.ret_state_tax_rate, F::percentage);
    value("|Number of Years in Retirement:\t\t\t", &w.years_in_retirement, F::integer);
    // The ratio is listed only when the expenses come from it; the total after it is listed in
    // both cases.
    if (w.expense_mode == expenses_from_ratio) value("|Annual Living Ratio:\t\t\t\t", &w.living_ratio, F::percentage);
    value("|Total Living Expenses:\t\t\t\t", &w.living_expenses, F::money);
    value("|Projected Annual Social Security Benefits:\t\t", &w.social_security, F::money);
    t += "|Taxable Social Security Benefits?\t\t\t\t";
    append_yes_no(t, w.social_security_taxable);
    value("|Projected Annual Pension Benefits:\t\t\t", &w.pension, F::money);
    t += "|Pension Benefits Indexed to Inflation?\t\t\t";
    append_yes_no(t, w.pension_indexed);
    value("|Other Annual Retirement Income:\t\t\t", &w.other_income, F::money);
    value("|Annual Income from Fixed Annuities at Retirement:\t", &w.annuity_income, F::money);
    // A label too long for one line is built in parts, and only its last part goes through value,
    // so the number follows the final line.
    t += "|Current Value of Tax-deferred Savings";
    value("|\t(IRAs, 401(k)s, etc.):\t\t\t\t", &w.tax_deferred_savings, F::money);
    t += "|Annual Employer Contributions to Defined";
    t += "|\tContribution Plans, Exclusive of";
    value("|\tMatching Contributions:\t\t\t\t", &w.employer_contributions, F::money);
    value("|Current Value of Taxable Retirement Investments:\t", &w.taxable_investments, F::money);
    t += "|Estimated Mortgage Balance at Retirement";
    value("|\tPrior to Final Payment:\t\t\t\t", &w.mortgage_balance, F::money);
    t += "|Other Long-term Loan Balances at Retirement";
    value("|\tPrior to Final Payment:\t\t\t\t", &w.other_loans, F::money);
    t += "|Other Capital Needs in Retirement";
    value("|\t(In Today's Dollars):\t\t\t\t", &w.other_capital_needs, F::money);
    value("|Other Sources of Capital (In Today's Dollars):\t", &w.other_capital_sources, F::money);
    t += "|||Results of Calculations:";
    append_results(t, calc_lump_sum);
    append_results(t, calc_periodic);
    t += form_feed;
    return t;
}

int report_node(int) {
    const std::string text = report_text();
    // When the printer is not ready the output is skipped without an error, and a text within the
    // capacity still gives 32.
    if (printer_ready()) print_out(text);
    if (text.size() >= report_capacity) pc::machine_exit(1);   // the buffer of the report is full
    return ' ';
}

} // namespace workbook
