#include "sections/section3_charts.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "display/screen_picture.h"
#include "sections/section3_screen.h"
#include "sections/section3_state.h"
#include "sections/section_charts.h"
#include "text/cmdproc.h"
#include "text/text_windows.h"
#include "ui/boxes.h"
#include "ui/navigation.h"

#include <array>
#include <cstdint>

namespace sections {

namespace {

using display::Picture;

constexpr int graphics_mode = 1, text_mode = 0;
constexpr int picture_pace = 50, study_pace = 20, wipe_pause = 2;
constexpr int hold_seconds = 5, timeout_code = 32;

// The three studies are the chart topics of section 4.
constexpr std::array<const ChartTopic*, 3> studies = {&risk_return_charts, &asset_mix_charts, &time_horizon_charts};

void graphics_screen() {
    if (display::video_state().display_mode == graphics_mode) display::graphics_wipe(0, wipe_pause);
    display::display_switch(graphics_mode);
}

// A framed box over the picture with a node in it, and the prompt line below.
void framed_words(const ui::Box& box, const char* node, const char* prompt) {
    text::gfx_frame_box(box);
    text::show_node(node);
    text::ui_line_setup(prompt);
}

bool ends_topic(int key) { return key == ui::key_esc || s3_allowed_jump(key); }

// The study list, read until a study or a key ends the topic; the grabbed screen comes
// back after each study.
int study_loop(Picture* screen) {
    for (;;) {
        const int key = s3_read();
        if (ends_topic(key)) return key;
        if (key >= '1' && key <= '3') {
            display::display_switch(text_mode);
            const int result = chart_study(key - '0');
            if (ends_topic(result)) return result;
            graphics_screen();
            if (screen) display::scp_disp(screen, 0, 0, 0, 0, 0);
        } else if (key != ui::nav_nothing) {
            ui::key_refuse();
        }
    }
}

} // namespace

int chart_study(int number) {
    const ChartTopic& s = *studies[static_cast<std::size_t>(number - 1)];
    display::tcp_show(s.picture, study_pace, display::tcp_rows_down);
    int key = chart_topic_text(s);
    if (key == ui::key_space) {
        s3_clear_rows(2, 23);
        key = chart_topic_screen(s);
    }
    return key;
}

int chart_studies(int) {
    ui::key_set_add(ui::key_space);
    graphics_screen();
    display::PicturePtr picture(display::scp_load("34.scp"));
    section3_state().topics[3] = 1;
    if (picture) {
        display::scp_disp(picture.get(), 0, picture_pace, 0, 0, 9);
        picture.reset();
    }
    ui::key_wait_timed(hold_seconds, timeout_code);

    // Two boxes of words over the top of the picture, Space between them.
    display::PicturePtr under(ui::box_grab(s3_intro_box));
    framed_words(s3_intro_box, "t3-2-4a", "t3-2-4-space-ui");
    for (const char* next : {"t3-2-4b", static_cast<const char*>(nullptr)}) {
        const int key = s3_wait();
        if (ends_topic(key)) return key;
        ui::box_fill(s3_prompt_strip, 0);
        if (next) framed_words(s3_intro_box, next, "t3-2-4-space-ui");
    }
    if (under) display::scp_disp(under.get(), 0, 0, 0, 0, 0);
    under.reset();

    // The list of studies.
    text::gfx_frame_box(s3_studies_box);
    text::show_node("t3-2-4c");
    s3_pause();
    text::ui_line_setup("t3-2-4-ui");
    const display::PicturePtr screen(ui::box_grab({0, 0, 320, 200}));
    ui::key_set_remove(ui::key_space);
    ui::key_set_add(key_f4);
    return study_loop(screen.get());
}

} // namespace sections
