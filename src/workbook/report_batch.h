// The report without a screen: loads a saved workbook and writes to standard output the
// bytes that printing its results report sends to the printer.
#pragma once
#include <string>

namespace workbook {

// `host_file` is a path on the host. Returns the exit status (0, or 1 with a message
// on standard error when the file is no workbook).
int report_batch(const std::string& host_file);

} // namespace workbook
