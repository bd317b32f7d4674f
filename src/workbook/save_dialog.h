// The save dialog: save as a new file, replace an existing file, or cancel.
#pragma once

namespace workbook {

// Runs until the workbook is saved or the user cancels: 0 saved, 27 nothing saved, or
// the global code of a topic chosen through the navigation overlay (also left in the
// allowed key set for the screen graph).
int save_dialog();

} // namespace workbook
