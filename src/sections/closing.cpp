/*
 * Shows two full-screen pictures in turn, each followed by a text node, and returns a fixed code.
 * The first picture stays up for a timed key wait whose clock starts before the second is loaded,
 * so slow loading does not lengthen the hold.
 */
#include "sections/closing.h"

#include "display/screen_picture.h"
#include "base/video.h"
#include "text/cmdproc.h"
#include "base/keyboard.h"

namespace sections {

namespace {

constexpr int graphics_mode = 1;
constexpr int wipe_pause = 2;
constexpr int timeout_code = 32;

} // namespace

int closing_screen(int) {
    if (display::video_state().display_mode == graphics_mode) display::graphics_wipe(0, wipe_pause);
    display::display_switch(graphics_mode);

    display::scp_show(closing_first_picture, closing_pace, closing_first_effect);
    text::show_node("copyright1");

    // Loading the second picture already counts towards the hold.
    ui::clock_mark();
    display::PicturePtr second(display::scp_load(closing_second_picture));
    ui::key_wait_timed(-closing_hold_seconds, timeout_code);

    display::graphics_wipe(0, wipe_pause);
    // If loading gave no picture, the second text still appears on the wiped screen.
    if (second) {
        display::scp_disp(second.get(), 0, closing_pace, 0, 0, closing_second_effect);
        second.reset();
    }
    text::show_node("copyright2");
    display::graphics_wipe(0, wipe_pause);
    return 27;
}

} // namespace sections
