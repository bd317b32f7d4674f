// The batch calculation: loads a saved workbook, runs both withdrawal variants and
// prints the records as one JSON object.
#pragma once
#include <string>

namespace workbook {

// `host_file` is a path on the host. Returns the exit status (0, or 1 with a message
// on standard error when the file is no workbook).
int calc_batch(const std::string& host_file);

} // namespace workbook
