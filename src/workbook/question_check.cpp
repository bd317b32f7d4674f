/*
 * Turns the typed text of a question field into a stored value, or keeps the user in the field
 * with a message. answer_check runs the steps in order: parse, round, range check, store, then the
 * cross-field check, which reads the record and so needs the new value already in it. The limits
 * come from the descriptor last given to set_current_question, so that call must come before the
 * field is edited.
 */
#include "workbook/question_check.h"

#include "base/keyboard.h"
#include "ui/field_format.h"
#include "workbook/calculation.h"
#include "workbook/message_box.h"
#include "workbook/record.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace workbook {

namespace {

using ui::key_f6;
constexpr int keep_editing = 0, field_done = 27;

// Borrowed, not copied: the descriptor must stay alive while it is the current one. While this is
// null, answer_check ends the field without storing.
const QuestionDescriptor* current = nullptr;

int show_message(const char* node) {
    message_box(node, ui::key_space);
    return keep_editing;
}

} // namespace

const char* failed_check(int16_t check) {
    const Workbook& w = record();
    switch (check) {
    case check_tax:
        // The two rates together must stay below 1, so 0.75 with 0.25 already fails.
        return double(w.fed_tax_rate) + double(w.state_tax_rate) < 1.0 ? nullptr : "t2-bad-tax";
    case check_ret_tax:
        return double(w.ret_fed_tax_rate) + double(w.ret_state_tax_rate) < 1.0 ? nullptr : "t2-bad-rtax";
    case check_ages:
        return w.retirement_age_unset == 1 || w.retirement_age > w.current_age ? nullptr : "t2-bad-age";
    case check_incomes:
        return w.gross_income > w.after_tax_income ? nullptr : "t2-bad-inc";
    default:
        return nullptr;
    }
}

void answer_store(void* variable, int16_t format, float value) {
    if (format == format_integer) {
        const int16_t v = static_cast<int16_t>(value);
        std::memcpy(variable, &v, sizeof v);
    } else if (format == format_money) {
        const double v = value;   // money passes through float32 on its way in
        std::memcpy(variable, &v, sizeof v);
    } else {
        std::memcpy(variable, &value, sizeof value);
    }
}

void set_current_question(const QuestionDescriptor* q) { current = q; }
const QuestionDescriptor* current_question() { return current; }

// "$1,250.50" loses its comma and is read from after the "$" as 1250.5; "7.5" as a percentage
// gives 0.075. Text without a number reads as 0, so the range decides whether an empty answer
// passes.
float answer_parse(const char* text, int16_t format) {
    std::string plain;
    for (const char* p = text; *p; ++p)
        if (*p != ',') plain += *p;
    if (format == format_integer) return static_cast<float>(std::strtol(plain.c_str(), nullptr, 10));
    if (format == format_money) {
        const std::size_t dollar = plain.find('$');
        const char* from = plain.c_str() + (dollar == std::string::npos ? 0 : dollar + 1);
        return static_cast<float>(std::strtod(from, nullptr));
    }
    return static_cast<float>(std::strtod(plain.c_str(), nullptr) / 100.0);
}

bool answer_value(const char* text, const QuestionDescriptor& q, float& value) {
    value = answer_parse(text, q.format);
    if (q.format != format_integer) {
        const bool money = q.format == format_money;
        // Brought back to float32 before the comparison, so that 7.5 % (0.075) is not reported
        // merely because a double holds it differently. 7.26 % (0.0726) becomes 0.073 and is
        // reported.
        const float rounded = static_cast<float>(round_to(value, money ? 2 : 3));
        if (rounded != value) {
            message_box(money ? "t2-lost-precision-2" : "t2-lost-precision-1", ui::key_space);
            value = rounded;
        }
    }
    // Tested after rounding, so the limits hold for the value that gets stored.
    if (value < q.minimum || value > q.maximum) {
        show_message("t2-bad-range");
        return false;
    }
    return true;
}

namespace {

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The text shows the value the field holds: nothing was typed over it.
bool shows_stored_value(const char* text, const ui::Field& field) {
    // One byte beyond the width, for the terminator. Texts are compared, not numbers: outer blanks
    // are ignored, but "1000" against a stored "1,000" counts as a change.
    std::string stored(static_cast<std::size_t>(field.width) + 1, '\0');
    ui::var_to_buf(field, stored.data());
    return trimmed(stored.c_str()) == trimmed(text);
}

} // namespace

int answer_check(char* text, int, int, int key, const ui::Field& field) {
    if (key == key_f6 || key == ui::key_esc || !current) return field_done;
    // An answer left as it was has nothing to store: F8 saves the record as it stands and
    // the other keys leave (a file may bring a value the question would refuse). Enter
    // still asks for an answer the question takes.
    if (key != ui::key_enter && shows_stored_value(text, field)) return field_done;
    const QuestionDescriptor& q = *current;

    float value = 0.0f;
    if (!answer_value(text, q, value)) return keep_editing;
    answer_store(field.variable, q.format, value);
    if (const char* message = failed_check(q.check)) return show_message(message);
    return field_done;
}

} // namespace workbook
