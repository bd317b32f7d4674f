// The printer layer: the "is the printer ready" question and text sent to PRN in the
// program's convention (a 5-space margin, line feed before carriage return, a final
// form feed). The printer error flag is the critical-error handler's printer flag
// (dos::printer_error_flag): 0 while printing works, anything else stops the output.
#pragma once
#include <string>
#include <string_view>

namespace workbook {

int printer_ready();                // 1 if the caller may print, 0 if not
int printer_status();               // the printer error flag after a quiet query (0 ready)
int printer_dialog(int retry);      // the two-line question box: 'Y', 'N' or 27
int print_char(int character);      // 'Y' while the error flag stays 0, else 'N'
void print_spaces(int count);
void print_text(std::string_view text);

// Prints a whole print-out (a text that ends with its form feed) once printer_ready has
// allowed it. When an error cut it short and the user did not give it up at the
// critical-error box (a device that took fewer bytes, a print command that failed where
// no box was asked), the retry question follows, and a yes sends the whole print-out
// again. 1 when it went out whole.
int print_out(std::string_view text);

// The bytes that print_text sends for `text` while the printer works.
std::string printer_bytes(std::string_view text);

} // namespace workbook
