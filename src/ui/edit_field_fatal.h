// The programming faults of the edit fields: a message on standard output, exit status 255.
#pragma once
#include <vector>

namespace ui {

constexpr int field_fault_status = 255;

[[noreturn]] void field_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A zeroed edit text of width + 1 bytes; a width that gives no such text (below 0, or
// more than memory holds) ends the program with `message`.
std::vector<char> field_text_alloc(int width, const char* message);

} // namespace ui
