// Running the peer programs (compress, convert) that some tests compare against; the
// tests skip when a program is not installed.
#pragma once
#include "support/temp_drive.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace data_test {

inline bool have_program(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

using test_support::read_host_file;
using test_support::write_host_file;

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(NESTPLAN_SOURCE_DIR) / "tests/data/fixtures" / name;
}

using ScratchDir = test_support::TempDir;   // a scratch host directory removed with the object

} // namespace data_test
