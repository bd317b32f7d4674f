/*
 * Lets the user pick a workbook file and reads it into the shared record. A file whose signature
 * or record is refused brings a message and then the picker again, so the loop ends only with a
 * loaded workbook, an empty list or no choice. The open file lives only inside one load attempt.
 */
#include "workbook/workbook_load.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "display/cell_picture.h"
#include "text/cmdproc.h"
#include "ui/file_menu.h"
#include "ui/panels.h"
#include "workbook/dialog_screen.h"
#include "workbook/message_box.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

#include <string>

namespace workbook {

namespace {

constexpr ui::Box load_panel{20, 3, 39, 20};
constexpr ui::Box file_list{28, 6, 20, 15};
constexpr uint8_t panel_attribute = 240, list_attribute = 240, list_highlight = 207;
constexpr int text_mode = 0;

// 0 when the whole record came from the file; the record is untouched otherwise.
int load_file(const char* name) {
    int result = workbook_open(name, workbook_signature);
    if (result == 0) result = workbook_read_record(record());
    // Needed on failure too: workbook_open leaves the file open when the signature differs.
    workbook_close();
    return result;
}

} // namespace

int workbook_load(int) {
    set_new_workbook_flag(false);
    display::display_switch(text_mode);
    // Both -1 (no match) and 1 (any other failure) end here, before the panel is drawn.
    if (workbook_find("*", "CLV") != 0) {
        message_box("t2-no-workbooks", ui::key_space);
        return 0;
    }
    display::tcp_show("sec2base.tcp", 5, 9);
    ui::panel_draw(load_panel, panel_attribute, 1);
    node_in_box("t2-2-1n2-intro", load_panel, 1, panel_attribute);

    const std::string pattern = workbook_path("*", "CLV");
    for (;;) {
        char chosen[ui::file_name_size] = {};
        const int found =
            ui::file_mnu(file_list, list_attribute, list_highlight, pattern.c_str(), chosen, "t2-2.1-ui");
        prompt_reset();
        if (found == 0) {
            message_box("t2-no-workbooks", ui::key_space);
            return ui::key_esc;
        }
        set_current_name(chosen);
        if (chosen[0] == '\0') return ui::key_esc;
        if (load_file(chosen) == 0) {
            // The record now equals the file, so no answers count as unsaved.
            mark_answers_saved();
            return ui::key_enter;
        }
        message_box("t2-bad-workbook", ui::key_space);
    }
}

} // namespace workbook
