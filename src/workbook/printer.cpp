#include "workbook/printer.h"

namespace workbook {

// Until the printer layer is built, the printer is never ready and nothing is sent.
int printer_ready() { return 0; }
int printer_status() { return 1; }
int printer_dialog(int) { return 'N'; }
int print_char(int) { return 'N'; }
void print_spaces(int) {}
void print_text(std::string_view) {}

} // namespace workbook
