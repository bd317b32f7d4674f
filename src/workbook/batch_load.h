// The runs without a screen (--calc, --report): a saved workbook on the host loaded into
// the record of a fresh machine whose drive C is the file's directory.
#pragma once
#include <optional>
#include <string>

namespace workbook {

// Loads `host_file` the way the load screen does. Returns why it could not, or nothing.
std::optional<std::string> batch_load(const std::string& host_file);

} // namespace workbook
