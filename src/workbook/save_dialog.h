// The save dialog: save as a new file, replace an existing file, or cancel.
#pragma once

namespace workbook {

// Runs until the workbook is saved or the user cancels; a topic chosen through the
// navigation overlay is left in the allowed key set for the screen graph.
void save_dialog();

} // namespace workbook
