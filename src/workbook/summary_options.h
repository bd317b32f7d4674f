// The options line under the results page (node 91) and what its keys open: the options
// explained (92), the footnote on the method (93) and the save dialogs of the results
// page (95) and of the spreadsheet (98).
#pragma once

namespace workbook {

int options_line(int previous);      // node 91: the key pressed
int options_text(int previous);      // node 92: the key that closed it (32 back to the options)
int results_footnote(int previous);  // node 93: 32
int results_save(int previous);      // node 95: 32
int spreadsheet_save(int previous);  // node 98: 32

} // namespace workbook
