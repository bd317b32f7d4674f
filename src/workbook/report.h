// The printed results report (node 94): the user's financial data and the results of
// both withdrawal variants as one text in the program's convention ("|" starts a line,
// tabs go to the printer unchanged, a form feed ends it), printed after the printer
// question.
#pragma once
#include <string>

namespace workbook {

enum class ValueFormat { money, percentage, integer };

constexpr std::size_t report_capacity = 3000;   // the report buffer; the text stays far below
constexpr int input_width = 15, result_width = 20;

// Appends the value at `variable` (float64 money, float32 fraction, int16), formatted
// by the field formatter right-aligned in `width` characters.
void append_value(std::string& text, const void* variable, ValueFormat format, int width);

// Runs the calculation for `variant` (0 one-time, 1 periodic withdrawal) and appends
// its result block.
void append_results(std::string& text, int variant);

// The whole report of the workbook record, the calculation run for both variants.
std::string report_text();

// Node 94: builds the report, asks for the printer, prints; returns 32.
int report_node(int previous);

} // namespace workbook
