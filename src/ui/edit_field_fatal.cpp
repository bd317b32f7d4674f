/*
 * Ends the program on a field fault, and allocates edit texts so that callers need no failure
 * check.
 */
#include "ui/edit_field_fatal.h"

#include "base/console.h"
#include "pc/machine.h"

#include <cstdarg>
#include <new>

namespace ui {

void field_fatal(const char* format, ...) {
    va_list args;
    va_start(args, format);
    frame::console_vprintf(format, args);
    va_end(args);
    pc::machine_exit(field_fault_status);
}

std::vector<char> field_text_alloc(int width, const char* message) {
    // Tested before the cast: -1 would wrap to size 0 and give an empty buffer.
    if (width < 0) field_fatal("%s", message);
    try {
        return std::vector<char>(static_cast<std::size_t>(width) + 1, '\0');
    } catch (const std::bad_alloc&) {
        field_fatal("%s", message);
    }
}

} // namespace ui
