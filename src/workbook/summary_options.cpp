/*
 * Each function serves one node around the results page: it shows a text, prompt or dialog and
 * returns the key that steers what follows.
 */
#include "workbook/summary_options.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "text/text_windows.h"
#include "ui/boxes.h"
#include "ui/navigation.h"
#include "workbook/question_screen.h"
#include "workbook/save_dialog.h"
#include "workbook/text_boxes.h"

namespace workbook {

namespace {

constexpr int text_mode = 0, two_rows = 1, step_pause_ms = 500;

} // namespace

int options_line(int) {
    text::setup_txt_ui("t2-4-5-ui", prompt_bar_attribute, two_rows);
    const int key = ui::nav_key_get();
    ui::key_pause(step_pause_ms);
    prompt_clear();
    ui::key_pause(step_pause_ms);
    return key;
}

int options_text(int) { return info_screen(options_box, "t2-4-opt", nullptr, false); }

int results_footnote(int) {
    display::display_switch(text_mode);
    return info_screen(footnote_box, "t2-4-foot", "scrl-copy-ui", true);
}

// The dialog's result is dropped: whether the user saved, cancelled or chose a topic, the node
// gives a space.
int results_save(int) {
    save_dialog();
    return ui::key_space;
}

int spreadsheet_save(int) { return results_save(0); }

} // namespace workbook
