// The check of a typed answer: parsed as its question's format, rounded to the precision
// the question keeps, held to its range, stored through the field's own type, and
// compared with the answers it must agree with. Every failure is explained in a message.
#pragma once
#include "ui/edit_field_record.h"
#include "workbook/question_table.h"

namespace workbook {

// The question whose field is being edited (answer_check reads its limits).
void set_current_question(const QuestionDescriptor* q);
const QuestionDescriptor* current_question();

// The edit-field exit hook of the question fields: 27 lets the field end (the value is
// already stored, or nothing is to be stored after F6 and Esc, or after any key but
// Enter when the answer shows the stored value), 0 keeps the user in it.
int answer_check(char* text, int index, int next, int key, const ui::Field& field);

// The value of `text` as the format reads it (thousands separators dropped; money after
// a "$"; a percentage as a fraction), held as float32.
float answer_parse(const char* text, int16_t format);

// The typed text as `q` keeps it: parsed, rounded to its precision (with the message when
// that changed it) and held to its range ("t2-bad-range"). False after a range message.
bool answer_value(const char* text, const QuestionDescriptor& q, float& value);
// Stores `value` into `variable` through the format's own type (int16 truncated, money
// widened from float32, percentages as float32).
void answer_store(void* variable, int16_t format, float value);
// The message of the cross-field check `check` when the record fails it, else null.
const char* failed_check(int16_t check);

} // namespace workbook
