// The file dialogs the question screens open, until the dialogs themselves are built:
// the same declarations, answered by stand-ins in dialog_calls.cpp.
#pragma once

namespace workbook {

int escape_dialog();   // 27 leave the screen, 0 resume, or a global code
void save_dialog();
int path_dialog(const char* title_node, const char* prompt_node, char* name);   // 13, 27 or a key

} // namespace workbook
