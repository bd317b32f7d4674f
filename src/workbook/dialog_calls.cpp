#include "workbook/dialog_calls.h"

namespace workbook {

// Stand-ins: Esc leaves at once, F8 saves nothing, the directory dialog is escaped.
int escape_dialog() { return 27; }
void save_dialog() {}
int path_dialog(const char*, const char*, char*) { return 27; }

} // namespace workbook
