/*
 * Forces text mode and homes the cursor before printing through the console layer, then either
 * ends the run or puts back the mode noted on entry.
 */
#include "base/error_screen.h"

#include "base/video.h"
#include "base/console.h"
#include "pc/machine.h"
#include "base/keyboard.h"

#include <cstdarg>

namespace frame {

namespace {
constexpr uint8_t plain_attribute = 7;
}

void error_screen(int cont, const char* format, ...) {
    const int noted = display::video_get_mode();
    // Switching to the mode that is already set does not clear the screen.
    if (noted == 0) display::text_clear(plain_attribute);
    display::video_set_mode(0);
    display::cursor_move(0, 0);

    va_list args;
    va_start(args, format);
    console_vprintf(format, args);
    va_end(args);

    ui::key_read();

    if (cont == 0) {
        display::video_set_mode(0);
        display::cursor_move(0, 0);
        pc::machine_exit(1);
    }
    // A negative noted mode is not restored: the display stays in mode 0 with the message still on
    // it.
    if (noted >= 0) {
        display::text_clear(plain_attribute);
        display::video_set_mode(noted);
    }
}

} // namespace frame
