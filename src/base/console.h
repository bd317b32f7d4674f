// Standard output of the program: DOS handle 1, in text mode ("\n" goes out as CR LF).
#pragma once
#include <cstdarg>
#include <string_view>

namespace frame {

// Writes `text` to standard output, each "\n" as CR LF. A cursor parked off the screen
// is first brought to the start of the bottom row, so that the text shows whole.
void console_write(std::string_view text);
// printf to standard output; returns the number of characters formatted.
int console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int console_vprintf(const char* format, va_list args);

} // namespace frame
