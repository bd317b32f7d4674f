#include "workbook/escape_dialog.h"

#include "base/keyboard.h"
#include "ui/navigation.h"
#include "workbook/choice_box.h"
#include "workbook/save_dialog.h"

namespace workbook {

namespace {
constexpr ChoiceNodes escape_nodes{"t2-esc-ui", "esc_prompt", {"esc_menu_0", "esc_menu_1", "esc_menu_2"}};
constexpr int item_save = 0, item_leave = 1;
} // namespace

int escape_dialog() {
    ChoiceBox box(escape_nodes);
    for (;;) {
        box.highlight();
        const int key = ui::nav_key_read();
        if (key == ui::key_enter) {
            box.mark_chosen();
            if (box.selected() == item_save) {
                save_dialog();
                return ui::key_esc;
            }
            return box.selected() == item_leave ? ui::key_esc : 0;
        }
        if (key == ui::key_esc) return 0;
        if (key >= 193 && key <= 215) {
            ui::key_set_add(key);
            return key;
        }
        if (box.move(key) || key == ui::nav_nothing) continue;
        ui::key_refuse();
    }
}

} // namespace workbook
