#include "workbook/path_dialog.h"

#include "base/keyboard.h"
#include "base/video.h"
#include "pc/dos.h"
#include "text/text_windows.h"
#include "ui/edit_field.h"
#include "ui/panels.h"
#include "workbook/dialog_screen.h"
#include "workbook/message_box.h"
#include "workbook/path_parts.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"
#include "workbook/text_boxes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace workbook {

namespace {

constexpr uint8_t dialog_attribute = 184, entry_attribute = 207;
// The entry line inside the box, two rows above its foot: 65 cells visible.
constexpr int entry_row = 15, entry_column = 7, entry_view = 64;
constexpr int dos_name_chars = 8;

struct DialogState {
    bool directory_known = false;   // the starting directory was looked for
};
DialogState state;

bool has_wildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The first use in a run starts from the current drive and its current directory.
bool find_starting_directory() {
    if (state.directory_known) return true;
    state.directory_known = true;
    const char letter = static_cast<char>('A' + pc::dos::current_drive());
    std::string current;
    std::string dir;
    if (pc::dos::current_directory(0, current) == pc::dos::ok) dir = std::string(1, letter) + ":\\" + current;
    if (dir.empty() || dir_check(dir) != 0) {
        workbook_set_dir("");
        message_box("t2-path-err", ui::key_space);
        return false;
    }
    if (dir.back() != '\\') dir += '\\';
    workbook_set_dir(dir);
    return true;
}

// The entry the file-name dialog starts with: the workbook directory and the current
// name, with ".CLV" when the name has no extension.
std::string file_entry(const char* current) {
    std::string dir = workbook_dir();
    // A directory stored as typed ("C:\DATA") is still a directory: its last part is
    // not a file name.
    if (!dir.empty() && dir.back() != '\\' && dir.back() != ':') dir += '\\';
    const PathParts where = split_path(dir);
    std::string name = current;
    std::string ext;
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
        ext = name.substr(dot);
        name.resize(dot);
    } else if (!name.empty()) {
        ext = ".CLV";
    }
    return where.drive + where.dir + name + ext;
}

// Enter on the entry: 0 accepted, else the message that refuses it.
const char* accept(const std::string& entry, char* name) {
    if (has_wildcard(entry)) return "t2-bad-path";
    if (!name) {
        if (dir_check(entry) != 0) return "t2-bad-path";
        workbook_set_dir(entry);
        return nullptr;
    }
    const PathParts parts = split_path(entry);
    if (parts.name.empty()) return "t2-need-file";
    if (!parts.ext.empty() && !same_ignoring_case(parts.ext, ".CLV")) return "t2-bad-name";
    // A name DOS would refuse, or take for a device, is refused before DOS is asked
    // anything. DOS keeps 8 characters of a name; so does the current workbook name.
    if (!dos_file_name_ok(parts.name)) return "t2-bad-file-name";
    const std::string kept = parts.name.substr(0, dos_name_chars);
    std::string dir = parts.drive + parts.dir;
    if (dir_check(dir) != 0) return "t2-bad-path";
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    workbook_set_dir(dir);
    const std::string chosen = upper(kept) + ".CLV";
    std::memcpy(name, chosen.c_str(), chosen.size() + 1);
    return nullptr;
}

} // namespace

int path_dialog(const char* title_node, const char* prompt_node, char* name) {
    if (!find_starting_directory()) return ui::key_esc;

    display::cursor_hide();
    int key = 0;
    {
        const SavedArea under(dialog_area);
        ui::text_box(dialog_area, dialog_attribute, ui::frame_double);
        node_in_box(title_node, dialog_area, 1, dialog_attribute);

        std::string start = name ? file_entry(name) : std::string(workbook_dir());
        start.resize(std::min<std::size_t>(start.size(), path_entry_max));
        char entry[path_entry_max + 1] = {};
        std::memcpy(entry, start.c_str(), start.size());

        prompt_set(prompt_node);
        // The workbook's own keys (F8, Esc) would open dialogs inside this one.
        const ui::FieldKeyHook filter = ui::get_fld_key_hook();
        ui::set_fld_key_hook(nullptr);
        constexpr uint16_t keys = text::edit_printable | text::edit_left | text::edit_right | text::edit_enter;
        for (bool done = false; !done;) {
            key = text::new_edit_line(entry_row, entry_column, entry, entry_view, path_entry_max, entry_attribute,
                                      entry_attribute, keys, text::edit_enter);
            if (key == ui::key_enter) {
                if (const char* refusal = accept(entry, name)) message_box(refusal, ui::key_space);
                else done = true;
            } else if (key == ui::key_esc) {
                done = true;
            }
        }
        ui::set_fld_key_hook(filter);
        ui::key_pause(500);
        prompt_reset();
    }
    display::cursor_hide();
    return key;
}

void path_dialog_reset() { state = DialogState{}; }

} // namespace workbook
