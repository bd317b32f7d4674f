#include "workbook/save_dialog.h"

#include "base/keyboard.h"
#include "ui/navigation.h"
#include "workbook/choice_box.h"
#include "workbook/path_dialog.h"
#include "workbook/record.h"
#include "workbook/workbook_save.h"

#include <cstring>

namespace workbook {

namespace {

constexpr ChoiceNodes save_nodes{"t2-save-ui", "save_prompt", {"save_menu_0", "save_menu_1", "save_menu_2"}};
constexpr int item_new = 0, item_cancel = 2;

bool is_global_code(int key) { return key >= 193 && key <= 215; }

// Names the file and saves: true when the workbook was saved, false to stay in the
// dialog; `key` gets what ended the file-name dialog otherwise.
bool name_and_save(bool as_new, int& key) {
    char name[max_name + 1] = {};
    std::strncpy(name, current_name(), max_name);
    key = path_dialog("t2-save-name", "t2-dir-ui", name);
    if (key != ui::key_enter) return false;
    set_current_name(name);
    key = 0;
    return workbook_save(current_name(), as_new ? 1 : 0) == 0;
}

} // namespace

int save_dialog() {
    ChoiceBox box(save_nodes);
    for (;;) {
        box.highlight();
        int key = ui::nav_key_read();
        if (key == ui::key_enter || box.pick(key)) {
            box.mark_chosen();
            if (box.selected() == item_cancel) return ui::key_esc;
            const bool saved = name_and_save(box.selected() == item_new, key);
            box.show_prompt_line();
            if (saved) return 0;
            if (key == 0 || key == ui::key_esc || key == ui::nav_nothing) continue;
            // Any other key that ended the entry counts as pressed here.
        }
        if (is_global_code(key)) {
            ui::key_set_add(key);
            return key;
        }
        if (key == ui::key_esc) return ui::key_esc;
        if (box.move(key) || key == ui::nav_nothing || key == ui::key_enter) continue;
        ui::key_refuse();
    }
}

} // namespace workbook
