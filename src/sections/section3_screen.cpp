/*
 * Wraps the display, text and navigation calls that section 3's text screens share, so that their
 * colours, prompt row and pause length are set in one place.
 */
#include "sections/section3_screen.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "sections/section_charts.h"
#include "text/text_mode.h"
#include "text/text_windows.h"
#include "ui/navigation.h"

namespace sections {

namespace {
constexpr int text_mode = 0;
constexpr int title_column = 4, title_row = 1;
} // namespace

void s3_text_screen() { display::display_switch(text_mode); }
void s3_clear() { display::cell_fill(0, 0, 80, 25, ' ', s3_field); }
// Rows come first here but cell_fill takes the column first: s3_clear_rows(23, 2) blanks rows 23
// and 24.
void s3_clear_rows(int first, int count, int columns) { display::cell_fill(0, first, columns, count, ' ', s3_field); }

void s3_title(const char* title) {
    s3_pause();
    text::txt_write(title_column, title_row, s3_title_attribute, title, 0);
    s3_pause();
}

void s3_pause() { ui::key_pause(s3_pause_ms); }
void s3_prompt(const char* node, int two_rows, uint8_t attribute) { text::setup_txt_ui(node, attribute, two_rows); }
void s3_clear_prompt() { s3_clear_rows(s3_prompt_row, 1); }
void s3_show(const char* node) { node_on_screen(node); }

int s3_wait() { return ui::nav_key_get(); }
int s3_read() { return ui::nav_key_read(); }
// Both tests are needed: an allowed key that is no global code is left for the caller to handle.
bool s3_allowed_jump(int key) { return ui::is_global_code(key) && ui::key_set_has(key); }

} // namespace sections
