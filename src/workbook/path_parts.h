// A DOS path cut the way DOS programs cut one: "C:" "\DATA\" "PLAN" ".CLV".
#pragma once
#include <string>
#include <string_view>

namespace workbook {

struct PathParts {
    std::string drive;   // "C:" or empty
    std::string dir;     // up to and with the last "\" or "/", or empty
    std::string name;    // before the last ".", or empty
    std::string ext;     // from the last "." on, with the ".", or empty
};

// "." and ".." at the end name directories and go into `dir`.
PathParts split_path(std::string_view path);

bool same_ignoring_case(std::string_view a, std::string_view b);

// A name part DOS takes for a file of its own: letters, digits, the marks
// ! # $ % & ' ( ) - @ ^ _ ` { } ~ and characters from 128 on; no blank, no second ".",
// and no device's name (CON, PRN, AUX, NUL, COM1..COM4, LPT1..LPT3), in any case.
bool dos_file_name_ok(std::string_view name);

} // namespace workbook
