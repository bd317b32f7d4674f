/*
 * Asks whether to save and leave, leave, or resume, looping until a choice, Esc or a navigation
 * code ends it. Enter takes the highlighted item, while a digit selects and takes its item in one
 * stroke.
 */
#include "workbook/escape_dialog.h"

#include "base/keyboard.h"
#include "ui/navigation.h"
#include "workbook/choice_box.h"
#include "workbook/question_keys.h"
#include "workbook/save_dialog.h"

namespace workbook {

namespace {
constexpr int item_save = 0, item_leave = 1;
} // namespace

int escape_dialog(const char* question) {
    ChoiceBox box({"t2-esc-ui", question, {"esc_menu_0", "esc_menu_1", "esc_menu_2"}});
    for (;;) {
        box.highlight();
        const int key = ui::nav_key_read();
        if (key == ui::key_enter || box.pick(key)) {
            box.mark_chosen();
            if (box.selected() == item_save) {
                // Leave only with the workbook saved; a topic chosen meanwhile is taken.
                const int saved = save_dialog();
                // Zero means saved, so the screen is left; a jump code is passed on; any other
                // result resumes the workbook without asking again.
                return saved == 0 ? ui::key_esc : jump_code(saved) ? saved : 0;
            }
            return box.selected() == item_leave ? ui::key_esc : 0;
        }
        if (key == ui::key_esc) return 0;
        if (key >= 193 && key <= 215) {
            ui::key_set_add(key);
            return key;
        }
        // A move needs no repaint here, as the top of the loop highlights the new item.
        if (box.move(key) || key == ui::nav_nothing) continue;
        ui::key_refuse();
    }
}

} // namespace workbook
