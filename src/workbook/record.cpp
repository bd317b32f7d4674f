#include "workbook/record.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

namespace workbook {

namespace {
struct RecordState {
    Workbook record{};
    std::string name;
    bool new_workbook = true;
    Workbook saved{};   // the record at the last save, load or reset
};
RecordState state;
} // namespace

Workbook& record() { return state.record; }

namespace {

// One number in the record by its bits: exponent all ones is NaN or infinity, exponent
// zero with a fraction is a denormal (cleared, keeping nothing but zero).
template <typename Bits>
bool number_sound(unsigned char* at, int exponent_shift, Bits exponent_mask) {
    Bits bits;
    std::memcpy(&bits, at, sizeof bits);
    const Bits exponent = (bits >> exponent_shift) & exponent_mask;
    if (exponent == exponent_mask) return false;
    const Bits fraction = bits & ((Bits{1} << exponent_shift) - 1);
    if (exponent == 0 && fraction != 0) {
        const Bits zero = 0;
        std::memcpy(at, &zero, sizeof zero);
    }
    return true;
}

} // namespace

bool record_numbers_sound(Workbook& w) {
    auto* bytes = reinterpret_cast<unsigned char*>(&w);
    bool sound = true;
    for (const FieldInfo& f : workbook_fields) {
        for (std::size_t k = 0; k < f.count; ++k) {
            unsigned char* at = bytes + f.offset + k * field_type_size(f.type);
            if (f.type == FieldType::f32) sound = number_sound<uint32_t>(at, 23, 0xFFu) && sound;
            if (f.type == FieldType::f64) sound = number_sound<uint64_t>(at, 52, 0x7FFu) && sound;
        }
    }
    return sound;
}

void workbook_reset() {
    Workbook& w = state.record;
    w.status = status_incomplete;
    w.inflation_rate = 0.04f;
    w.return_rate = 0.09f;
    w.fed_tax_rate = 0.28f;
    w.state_tax_rate = 0.0f;
    w.gross_income = 0.0;
    w.after_tax_income = 0.0;
    w.current_age = 0;
    w.retirement_age = 65;
    w.retirement_age_unset = 1;
    w.ret_fed_tax_rate = 0.28f;
    w.ret_state_tax_rate = 0.0f;
    w.years_in_retirement = 25;
    w.expense_mode = expenses_from_ratio;
    w.living_ratio = 0.7f;
    for (int k = 0; k < expense_items; ++k) w.retirement_expenses[k] = 0.0;
    w.living_expenses = 0.0;
    w.social_security = 0.0;
    w.social_security_taxable = 1;
    w.pension = 0.0;
    w.pension_indexed = 0;
    w.other_income = 0.0;
    w.annuity_income = 0.0;
    w.tax_deferred_savings = 0.0;
    w.employer_contributions = 0.0;
    w.taxable_investments = 0.0;
    w.mortgage_balance = 0.0;
    w.other_loans = 0.0;
    w.other_capital_needs = 0.0;
    w.other_capital_sources = 0.0;
    mark_answers_saved();
}

namespace {

// The fields the user answers, by their names in workbook_fields. The total of the
// itemized expenses counts only where it can be typed (itemized); in the ratio mode the
// calculation derives it.
constexpr std::string_view answer_fields[] = {
    "inflation_rate",     "return_rate",          "fed_tax_rate",          "state_tax_rate",
    "gross_income",       "after_tax_income",     "current_age",           "retirement_age",
    "ret_fed_tax_rate",   "ret_state_tax_rate",   "years_in_retirement",   "living_ratio",
    "current_expenses",   "retirement_expenses",  "social_security",       "social_security_taxable",
    "pension",            "pension_indexed",      "other_income",          "annuity_income",
    "tax_deferred_savings", "employer_contributions", "taxable_investments", "mortgage_balance",
    "other_loans",        "other_capital_needs",  "other_capital_sources",
};

// The answers of a record as its bytes, in one string for comparing (packed fields are
// read as bytes, never through a reference).
std::string answers_of(const Workbook& w) {
    const auto* bytes = reinterpret_cast<const char*>(&w);
    const bool itemized = w.expense_mode != expenses_from_ratio;
    std::string out(1, itemized ? 'I' : 'R');
    for (const FieldInfo& f : workbook_fields) {
        const std::string_view name = f.name;
        const bool answer = std::find(std::begin(answer_fields), std::end(answer_fields), name) !=
                                std::end(answer_fields) ||
                            (itemized && name == "living_expenses");
        if (answer) out.append(bytes + f.offset, f.count * field_type_size(f.type));
    }
    return out;
}

} // namespace

bool answers_unsaved() { return answers_of(state.record) != answers_of(state.saved); }

void mark_answers_saved() { state.saved = state.record; }

int16_t workbook_is_complete() { return state.record.status; }

void mark_complete() { state.record.status = status_complete; }

const char* current_name() { return state.name.c_str(); }

void set_current_name(std::string_view name) {
    state.name.assign(name.substr(0, max_name));
}

bool new_workbook_flag() { return state.new_workbook; }

void set_new_workbook_flag(bool on) { state.new_workbook = on; }

void record_state_reset() {
    state = RecordState{};
}

} // namespace workbook
