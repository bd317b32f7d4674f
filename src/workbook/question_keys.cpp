#include "workbook/question_keys.h"

#include "base/keyboard.h"
#include "ui/navigation.h"
#include "ui/panels.h"
#include "ui/scroll_view.h"
#include "workbook/escape_dialog.h"
#include "workbook/save_dialog.h"
#include "workbook/text_boxes.h"

#include <initializer_list>

namespace workbook {

namespace {

constexpr uint8_t comment_attribute = 0xF0, bar_attribute = 0xCF;

bool viewer_open = false;
const char* escape_question = leaving_workbook;

} // namespace

void comment_viewer(int command, const ui::Box& box, const char* node) {
    if (command == -1) {
        const ui::Box v = panel_view(box);
        ui::scroll_view_step(v.x, v.y, v.width, v.height, comment_attribute,
                             comment_lines, 0, nullptr, 0, node, nullptr, ui::viewer_scroll_bar,
                             bar_attribute, 0, -1);
        for (int key : {key_pgup, key_pgdn, ui::key_up, ui::key_down}) ui::key_set_add(key);
        viewer_open = true;
    } else if (command == -2) {
        if (viewer_open) ui::scroll_view_step(0, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, -2);
        viewer_open = false;
    } else if (viewer_open) {
        ui::scroll_view_step(0, 0, 0, 0, 0, 0, 0, nullptr, 0, nullptr, nullptr, nullptr, 0, 0, command);
    }
}

bool comment_viewer_open() { return viewer_open; }

void set_escape_question(const char* node) { escape_question = node ? node : leaving_workbook; }

int workbook_key_filter() {
    for (;;) {
        const int key = ui::nav_key_read();
        if (key == ui::key_esc) {
            const int answer = escape_dialog(escape_question);
            // A topic chosen inside the dialog is taken like one chosen at the field.
            if (answer == ui::key_esc || jump_code(answer)) return answer;
            continue;
        }
        // A field that takes F8 (it is in the allowed key set) checks and stores what
        // was typed before its screen saves; elsewhere the save dialog opens here.
        if (key == key_f8 && !ui::key_set_has(key_f8)) {
            save_dialog();
            continue;
        }
        if (key == ui::nav_nothing) continue;
        if (key >= ui::key_up && key <= key_pgdn) {
            if (ui::key_set_has(key)) {
                comment_viewer(key, {}, nullptr);
                continue;
            }
            ui::key_refuse();
            return key;
        }
        if (jump_code(key)) ui::key_set_add(key);
        return key;
    }
}

} // namespace workbook
