// The runs without a screen (--calc, --report): a saved workbook on the host loaded into
// the record of a fresh machine whose drive C is the file's directory.
#pragma once
#include <optional>
#include <string>

namespace workbook {

// Reads `host_file` into the record with the load screen's checks (signature, whole
// record, sound numbers), opened for reading only. Returns why it could not, or nothing.
std::optional<std::string> batch_load(const std::string& host_file);

} // namespace workbook
