// Saving the workbook record into a file of the workbook directory.
#pragma once

namespace workbook {

// Writes the signature and the record as the file `name` of the workbook directory: a
// new file with `as_new` (an existing one is left alone), else over an existing
// workbook file. A failure is shown in its message; 0 saved, else the failure's code.
int workbook_save(const char* name, int as_new);

} // namespace workbook
