#include "workbook/start_anew_dialog.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "data/resource.h"
#include "ui/navigation.h"
#include "workbook/choice_box.h"
#include "workbook/question_keys.h"
#include "workbook/record.h"
#include "workbook/save_dialog.h"

#include <cstring>

namespace workbook {

namespace {

constexpr ChoiceNodes anew_nodes{"t2-new-ui", "new_prompt", {"new_menu_0", "new_menu_1", "new_menu_2"}};
constexpr int item_save = 0, item_unsaved = 1;
constexpr int text_mode = 0;
constexpr const char* workbook_texts = "calvo2.res";

bool agreed = false;   // a start anew without saving, agreed on before node 44 runs
bool asking = false;   // the dialog is open (F9 inside it asks no second time)

} // namespace

int start_anew_dialog() {
    ChoiceBox box(anew_nodes);
    for (;;) {
        box.highlight();
        const int key = ui::nav_key_read();
        if (key == ui::key_enter || box.pick(key)) {
            box.mark_chosen();
            if (box.selected() == item_unsaved) return start_without_saving;
            if (box.selected() != item_save) return keep_answers;
            const int saved = save_dialog();
            return saved == 0 ? start_after_saving : jump_code(saved) ? saved : keep_answers;
        }
        if (key == ui::key_esc) return keep_answers;
        if (jump_code(key)) return key;
        if (box.move(key) || key == ui::nav_nothing) continue;
        ui::key_refuse();
    }
}

int confirm_workbook_jump(int code) {
    if (code != new_workbook_topic || !answers_unsaved()) return code;
    // The dialog's words are the workbook's and it draws on the text screen: from the
    // other sections node 44 asks, once the workbook's texts are loaded.
    if (display::video_state().display_mode != text_mode || std::strcmp(data::res_loaded_name(), workbook_texts) != 0)
        return code;
    if (asking) return code;   // node 44 asks, should this topic be taken
    struct Asking {
        Asking() { asking = true; }
        ~Asking() { asking = false; }
    } while_open;
    const int answer = start_anew_dialog();
    if (answer == start_without_saving) agreed = true;
    if (answer == start_without_saving || answer == start_after_saving) return code;
    return jump_code(answer) ? answer : ui::nav_nothing;
}

bool new_workbook_asks(int previous) {
    const bool was_agreed = agreed;
    agreed = false;
    return previous == new_workbook_topic && !was_agreed && answers_unsaved();
}

void start_anew_reset() { agreed = asking = false; }

} // namespace workbook
