// Between a field's variable and its text: the formats of the eight field types, the
// thousands separators, and the conversions back. Also used on their own to format the
// numbers of the printed report.
#pragma once
#include "ui/edit_field_record.h"

namespace ui {

// Formats the field's variable into `text` (width + 1 bytes). A formatted number wider
// than the field fills it with "*" instead. Ends the program for a type outside 0..7.
void var_to_buf(const Field& field, char* text);
// Converts `text` back into the field's variable. Ends the program for a type outside 0..7.
void buf_to_var(const Field& field, const char* text);

// Copies `source` to `destination` with "," between the thousands of its integer part,
// when the result fits in `room` bytes; returns 1 if it did (or there was nothing to
// separate), 0 if it left a plain copy. A right-aligned number (leading space) keeps its
// length by giving up leading spaces. `destination` may be `source`; it holds at least
// `room` bytes and the plain copy.
int add_commas(char* destination, const char* source, int room);
// Copies every character but the commas; `destination` may be `source`.
void strip_commas(char* destination, const char* source);

} // namespace ui
