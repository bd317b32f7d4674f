// The workbook directory and file-name dialog.
#pragma once

namespace workbook {

constexpr int path_entry_max = 113;   // characters of the entry line

// Without `name` the directory dialog: the entry becomes the workbook directory. With
// `name` (room for max_name + 1 bytes, holding the current workbook name) the file-name
// dialog: the directory part becomes the workbook directory and the name, upper case
// with ".CLV", goes into `name`. Returns 13 when an entry was accepted, 27 when the user
// escaped or the starting directory cannot be found, or another key that ended the entry.
int path_dialog(const char* title_node, const char* prompt_node, char* name);

void path_dialog_reset();   // tests: the next use finds the starting directory again

} // namespace workbook
