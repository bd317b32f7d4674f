/*
 * Plays the opening as one straight run that takes no account of the previous screen: graphics
 * mode is set, the boxes of the table are drawn and blacked out in turn, then the picture and the
 * text follow. Each box is a picture owned by one pass of the loop.
 */
#include "sections/intro.h"

#include "display/screen_picture.h"
#include "base/video.h"
#include "text/cmdproc.h"
#include "text/text_windows.h"

namespace sections {

namespace {

constexpr int graphics_mode = 1;
constexpr int wipe_pause = 2;

void fresh_graphics_screen() {
    if (display::video_state().display_mode == graphics_mode) display::graphics_wipe(0, wipe_pause);
    display::display_switch(graphics_mode);
}

} // namespace

int intro_screen(int) {
    fresh_graphics_screen();
    text::show_node("t0-intro-setup");

    for (const IntroBox& box : intro_boxes) {
        const display::PicturePtr picture(text::node_into_picture(box.node, box.x, box.y, box.width,
                                                                  box.height, 0, intro_hold_ms, box.effect));
        if (picture) {
            // The same rectangle in black takes the box away again.
            text::picture_fill(picture.get(), 0);
            text::picture_show(picture.get(), intro_box_pace, intro_erase_effect);
        }
        // This runs even when no picture came back, and before the picture is freed at the end of
        // the pass, so the text target is never left on it.
        text::set_text_target_picture(nullptr);
    }

    display::scp_show(intro_picture, intro_box_pace, intro_erase_effect);
    text::show_node("opening_text");
    return 32;
}

} // namespace sections
