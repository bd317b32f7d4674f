/*
 * Shows section 3's later pages, drawing each on the text screen and returning the key or code
 * that ended it. Notes and passing panels follow one pattern: save the cells, draw over them, put
 * the saved cells back. The screens of nodes 28 to 30 switch to text mode themselves, while those
 * of the second menu draw straight over it and rely on the mode it set.
 */
#include "sections/section3_pages.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section3_screen.h"
#include "sections/section3_state.h"
#include "ui/boxes.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "ui/scroll_view.h"

#include <string>

namespace sections {

namespace {

using display::CellRecord;

constexpr int picture_pace = 20;
constexpr int page_count = 3;
constexpr uint8_t scroll_bar_attribute = 0xCF;

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// A note in a panel over the screen until Space (other keys sound), then the screen back.
void note(CellRecord* under, const char* node, const char* prompt) {
    s3_show(node);
    s3_prompt(prompt);
    while (ui::key_read() != ui::key_space) ui::key_refuse();
    // This brings back the cells in under; the prompt line is the caller's to set again.
    display::tcp_disp(under, 0, display::tcp_plain);
}

// Nodes 32 and 33: the page over the menu, the menu's prompt rows kept for the return.
int menu_page(const char* node) {
    display::CellRecordPtr rows(display::tcp_get(0, 23, 80, 2));
    s3_clear_rows(23, 2);
    s3_clear_rows(3, 18, 79);
    ui::panel_draw(s3_main_panel, s3_panel, 0);
    s3_show(node);
    s3_prompt("T3-NO-SCRL-UI", 0, s3_quiet_prompt);
    const int key = s3_wait();
    display::tcp_disp(rows.get(), 0, display::tcp_plain);
    rows.reset();
    return key;
}

} // namespace

int sample_mixes(int) {
    s3_text_screen();
    // The flag is set here too, so the topic counts as seen even when it was reached without the
    // menu.
    section3_state().topics[4] = 1;
    display::tcp_show("SEC3_5.TCP", picture_pace, display::tcp_rows_down);
    // Saved before the panel is drawn, so that putting it back uncovers the picture beneath the
    // introduction.
    display::CellRecordPtr under(ui::box_save(s3_mix_intro_panel, 1));
    ui::panel_draw(s3_mix_intro_panel, s3_panel, 1);
    s3_show("T3-5-INTRO");
    s3_prompt("T3-2-1-UI");
    if (const int key = s3_wait(); key == ui::key_esc || s3_allowed_jump(key)) return key;
    display::tcp_disp(under.get(), 0, display::tcp_plain);
    under.reset();

    int current = 1;
    s3_show(numbered("T3-5-HI", current).c_str());
    s3_prompt("T3-5-UI", 1);
    for (;;) {
        const int key = s3_read();
        if (key == ui::key_esc || key == ui::key_space || s3_allowed_jump(key)) return key;
        if (key == ui::key_up || key == ui::key_down) {
            // The old mix is shown in its LO form before current changes, or two mixes would stay
            // in the HI form.
            s3_show(numbered("T3-5-LO", current).c_str());
            // Mixes count from 1, hence the shift around the remainder: Up from 1 gives (1 + 3 -
            // 2) % 3 + 1 = 3, and Down from 3 gives 3 % 3 + 1 = 1.
            current = key == ui::key_up ? (current + s3_mix_count - 2) % s3_mix_count + 1
                                        : current % s3_mix_count + 1;
            s3_show(numbered("T3-5-HI", current).c_str());
        } else if (key == ui::key_f3) {
            s3_clear_rows(23, 2);
            display::CellRecordPtr covered(ui::box_save(s3_mix_note_panel, 1));
            ui::panel_draw(s3_mix_note_panel, s3_panel, 1);
            note(covered.get(), "T3-5-FOOTNOTE", "T3-5-1-UI");
            covered.reset();
            s3_prompt("T3-5-UI", 1);
        }
    }
}

int fund_pages(int) {
    s3_text_screen();
    section3_state().topics[5] = 1;
    display::tcp_show("SEC3_6.TCP", picture_pace, display::tcp_rows_down);
    s3_prompt("T3-5-4-UI");
    ui::panel_draw(s3_main_panel, s3_panel, 1);
    // Taken while the panel has no text yet; putting it back after a page wipes that page before
    // the next is shown.
    display::CellRecordPtr empty(ui::box_save(s3_main_panel, 1));
    int key = 0;
    for (int page = 0; page < page_count; ++page) {
        s3_show(numbered("T3-6-", page).c_str());
        key = s3_wait();
        if (key == ui::key_esc || s3_allowed_jump(key)) break;
        display::tcp_disp(empty.get(), 0, display::tcp_plain);
    }
    empty.reset();
    return key;
}

int averaging_page(int) {
    s3_text_screen();
    if (const display::CellRecordPtr picture{display::tcp_load("363.TCL")}) {
        display::tcp_disp(picture.get(), picture_pace, display::tcp_rows_down);
        display::cell_fill(picture->x() + picture->width() - 2, picture->y() + picture->height(), 2, 4, ' ',
                           s3_field);
    }
    ui::panel_draw(s3_lower_panel, s3_panel, 1);
    s3_prompt("T3-5-2-UI");
    s3_show("T3-6-3");
    // Saved with the page's text in place, unlike the blank panel of fund_pages, so one copy
    // restores the page after any number of F3 notes.
    display::CellRecordPtr page(ui::box_save(s3_lower_panel, 1));
    int key = 0;
    for (;;) {
        key = s3_read();
        if (key == ui::key_esc || key == ui::key_space || s3_allowed_jump(key)) break;
        if (key == ui::key_f3) {
            ui::panel_draw(s3_lower_panel, s3_panel, 0);
            note(page.get(), "T3-6-3-FOOTNOTE", "T3-5-1-UI");
            s3_prompt("T3-5-2-UI");
        }
    }
    page.reset();
    return key;
}

int company_plans(int) { return menu_page("T3-6-4-1"); }
int retirement_accounts(int) { return menu_page("T3-6-4-2"); }

// The result is whatever the scroll view returns. The view covers columns 5 to 73 and rows 4 to
// 18, inside the panel's columns 3 to 74 and rows 3 to 19.
int fund_checklist(int) {
    s3_clear_rows(3, 18, 79);
    ui::panel_draw(s3_main_panel, s3_panel, 0);
    const ui::Box& v = s3_checklist_view;
    return ui::scroll_view(v.x, v.y, v.width, v.height, s3_panel, s3_checklist_rows, 0, "T3-SCRL-UI", s3_quiet_prompt, "T3-6-4-3", nullptr,
                           ui::viewer_scroll_bar, scroll_bar_attribute, 0);
}

} // namespace sections
