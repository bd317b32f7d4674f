// JSON text of the workbook record, for the batch calculation: every field under its
// name in record order, numbers written so that they read back exactly.
#pragma once
#include "workbook/record.h"

#include <string>
#include <string_view>

namespace workbook {

// A JSON string literal: quotes, backslashes and control characters escaped; bytes that
// are not UTF-8 become U+FFFD.
std::string json_string(std::string_view s);

// 17 significant digits, enough to read any double back exactly; null for a NaN or an
// infinity, which JSON cannot write.
std::string json_number(double v);

// {"status": 0, "inflation_rate": 0.039999999105930328, ...}; float32 fields are widened
// to double first, the expense items are arrays of 11.
std::string record_json(const Workbook& w);

} // namespace workbook
