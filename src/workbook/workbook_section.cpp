/*
 * Runs the workbook section's opening screens: title, start menu, directory choice, help, the menu
 * after loading, and the steps that guard the summary or begin a new workbook. Each handler
 * returns a key code as its outcome, and some take the previous one to decide what to show or ask.
 * Both menus share one key loop, which also lets the overlay's jump codes through. The
 * new-workbook flag and the record outlive the handlers, so the order of resets and early returns
 * matters.
 */
#include "workbook/workbook_section.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "data/resource.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "ui/boxes.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "workbook/path_dialog.h"
#include "workbook/message_box.h"
#include "workbook/question_keys.h"
#include "workbook/question_screen.h"
#include "workbook/record.h"
#include "workbook/start_anew_dialog.h"
#include "workbook/text_boxes.h"

#include <initializer_list>

namespace workbook {

namespace {

constexpr int text_mode = 0;
constexpr int background_pace = 5, background_effect = 9;
constexpr int shadow = 1, dissolve_pause = 1, chosen_pause_ms = 500;
constexpr uint8_t item_selected = 207, item_chosen = 112;

// A menu of two items on the intro panel, each a row of cells that the highlight covers.
struct TwoItems {
    const char* nodes[2];
    ui::Box rows[2];
};
// Each row is x, y, width, height: the first covers columns 24 to 45 of row 7, the second columns
// 24 to 50 of row 8. Both must stay inside workbook_intro_panel, which spans columns 20 to 58 and
// rows 3 to 13.
constexpr TwoItems start_items{{"t2-2-1-sel1", "t2-2-1-sel2"}, {{24, 7, 22, 1}, {24, 8, 27, 1}}};
constexpr TwoItems loaded_items{{"t2-2-1n2a-openwork", "t2-2-1n2a-opensumm"}, {{24, 7, 22, 1}, {24, 8, 27, 1}}};

void intro_page() {
    display::tcp_show(workbook_background, background_pace, background_effect);
    ui::panel_draw(workbook_intro_panel, panel_attribute, shadow);
    text::show_node("t2-2-1-intro");
}

void highlight(const TwoItems& m, int current) {
    for (int i = 0; i < 2; ++i) ui::box_recolour(m.rows[i], i == current ? item_selected : panel_attribute);
}

// Up and Down switch, Enter or the digit chooses; returns '1' or '2', or the key that
// leaves (a key of `leaving`, or a topic of the overlay).
int two_item_menu(const TwoItems& m, std::initializer_list<int> leaving) {
    int current = 0;
    highlight(m, current);
    for (;;) {
        const int key = ui::nav_key_read();
        if (key == ui::key_up || key == ui::key_down) {
            // With two items, Up and Down both just swap 0 and 1, so the highlight wraps at either
            // end.
            current = 1 - current;
            highlight(m, current);
            continue;
        }
        // A digit moves the highlight before choosing: '2' gives current 1, and the return below
        // turns that back into '2'. Enter keeps the current item.
        if (key == '1' || key == '2') current = key - '1';
        if (key == '1' || key == '2' || key == ui::key_enter) {
            highlight(m, current);
            show_in_colour(m.nodes[current], item_chosen);
            ui::box_recolour(m.rows[current], item_chosen);
            ui::key_pause(chosen_pause_ms);
            return '1' + current;
        }
        // Tested apart from the leaving list, so jump codes end every menu whatever keys its
        // caller names.
        if (jump_code(key)) return key;
        for (int k : leaving)
            if (key == k) return key;
        // nav_nothing is not a refused key; the loop simply reads again.
        if (key != ui::nav_nothing) ui::key_refuse();
    }
}

} // namespace

int workbook_title(int) {
    data::use_res_file("calvo2.res");
    display::display_switch(text_mode);
    display::CellRecordPtr screen(display::tcp_get(0, 0, 80, 25));
    display::tcp_fill(screen.get(), ' ', blank_attribute);
    display::tcp_dissolve(screen.get(), dissolve_pause, 0, 0);
    screen.reset();
    text::show_node("t2-1-title");
    // The cells under the panel must be saved before it is drawn, because they are put back once a
    // key has come. The same shadow value goes to both calls.
    display::CellRecordPtr under(ui::box_save(workbook_title_panel, shadow));
    ui::panel_draw(workbook_title_panel, panel_attribute, shadow);
    text::show_node("t2-1-intro");
    prompt_line("t2-1-ui");
    const int key = ui::nav_key_get();
    display::tcp_disp(under.get(), 0, display::tcp_plain);
    under.reset();
    prompt_clear();
    return key;
}

int workbook_entered(int) { return ui::key_space; }

// Hands the previous key on unchanged, so a start menu run after it can still tell a fresh entry
// (the space from workbook_entered) from a return.
int workbook_intro(int previous) {
    display::display_switch(text_mode);
    intro_page();
    return previous;
}

int workbook_start_menu(int previous) {
    show_in_colour(start_items.nodes[0], panel_attribute);
    show_in_colour(start_items.nodes[1], panel_attribute);
    // Cleared on every entry, so the flag is set on leaving only if item 1 was chosen.
    set_new_workbook_flag(false);
    prompt_line("t2-2-1-ui");
    if (previous == ui::key_space) ui::box_blink_text({0, 24, 22, 1}, 128, 500, 3);
    const int key = two_item_menu(start_items, {ui::key_esc, ui::key_f1});
    prompt_clear();
    if (key == '1') {
        set_new_workbook_flag(true);
        set_current_name("");
    }
    return key;
}

int workbook_select_dir(int) {
    const int key = path_dialog("t2-select-dir", "t2-dir-ui", nullptr);
    // Only Enter and jump codes pass through; any other result of the dialog is reported as Esc.
    return key == ui::key_enter || jump_code(key) ? key : ui::key_esc;
}

int workbook_help(int) {
    display::display_switch(text_mode);
    display::tcp_show(workbook_background, 0, display::tcp_plain);
    return info_screen(workbook_help_box, "t2-2-1-f1", "scrl-copy-ui", true);
}

int workbook_loaded_menu(int) {
    display::display_switch(text_mode);
    intro_page();
    show_in_colour(loaded_items.nodes[0], panel_attribute);
    show_in_colour(loaded_items.nodes[1], panel_attribute);
    prompt_line("t2-2-1n2a-ui");
    const int key = two_item_menu(loaded_items, {ui::key_esc});
    prompt_clear();
    return key;
}

int workbook_summary_gate(int) {
    // Any status but incomplete passes at once, with the screen left as it is.
    if (workbook_is_complete() != status_incomplete) return ui::key_space;
    display::display_switch(text_mode);
    display::tcp_show(workbook_background, background_pace, background_effect);
    message_box("t2-undone-workbook", ui::key_space);
    return ui::key_esc;
}

int workbook_new(int previous) {
    // Reached through the overlay from another section, with answers not saved: asked
    // here. Keeping them goes on to the first question with the answers as they are.
    if (new_workbook_asks(previous)) {
        display::display_switch(text_mode);
        display::tcp_show(workbook_background, 0, display::tcp_plain);
        const int answer = start_anew_dialog();
        // Jumping away returns before the reset, so the unsaved answers stay in the record.
        if (jump_code(answer)) return answer;
        if (answer == keep_answers) return ui::key_space;
    }
    // Reached when nothing had to be asked, or when the answer was neither a jump nor
    // keep_answers.
    workbook_reset();
    set_new_workbook_flag(true);
    return ui::key_space;
}

} // namespace workbook
