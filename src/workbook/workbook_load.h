// The load screen: the workbook files of the workbook directory in a picker.
#pragma once

namespace workbook {

// The handler of the load node: 13 a workbook was loaded into the record, 27 the user
// left the picker (or no file was there to pick), 0 the directory holds no workbooks.
int workbook_load(int previous);

} // namespace workbook
