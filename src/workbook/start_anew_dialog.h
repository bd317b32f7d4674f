// Starting a new workbook over answers that are not saved: the user is asked first to
// save them, to start anew without saving, or to keep them.
#pragma once

namespace workbook {

constexpr int new_workbook_topic = 200;   // the overlay's "Answer the 25 questions"

// What the user chose: the answers saved and a start anew, a start anew without saving,
// the answers kept (also Esc, or a save that did not happen), or the global code of a
// topic chosen through the overlay inside the save dialog.
constexpr int keep_answers = 0, start_after_saving = 1, start_without_saving = 2;
int start_anew_dialog();

// The overlay's check of a chosen topic (ui::set_nav_jump_check): "Answer the 25
// questions" over unsaved answers asks first on the workbook's own screens, and keeping
// the answers keeps the user where they were. Elsewhere node 44 asks (new_workbook_asks).
int confirm_workbook_jump(int code);
// Node 44's part: true when it must ask before it resets the record, entered with
// `previous`. A start anew already agreed through the overlay's check is not asked again.
bool new_workbook_asks(int previous);

void start_anew_reset();   // tests: nothing agreed

} // namespace workbook
