/*
 * Cuts a DOS path into its pieces from left to right, and judges whether a bare name can be a file
 * of its own. split_path shortens its view as each piece is taken, so drive, dir, name and ext
 * joined in that order give the input back. The name check is for the name piece alone: a "." or a
 * separator fails it.
 */
#include "workbook/path_parts.h"

#include <algorithm>
#include <cctype>

namespace workbook {

namespace {
bool is_separator(char c) { return c == '\\' || c == '/'; }
} // namespace

PathParts split_path(std::string_view p) {
    PathParts parts;
    if (p.size() >= 2 && p[1] == ':') {
        parts.drive = std::string(p.substr(0, 2));
        p.remove_prefix(2);
    }
    std::size_t last_sep = std::string_view::npos;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (is_separator(p[i])) last_sep = i;
    if (last_sep != std::string_view::npos) {
        parts.dir = std::string(p.substr(0, last_sep + 1));
        p.remove_prefix(last_sep + 1);
    }
    // Tested before the search for a dot, which would cut ".." into the name "." and the extension
    // ".".
    if (p == "." || p == "..") {
        parts.dir += std::string(p);
        return parts;
    }
    // "A.B.CLV" gives the name "A.B", which dos_file_name_ok refuses; ".CLV" gives an empty name.
    std::size_t dot = p.rfind('.');
    if (dot != std::string_view::npos) {
        parts.ext = std::string(p.substr(dot));
        p = p.substr(0, dot);
    }
    parts.name = std::string(p);
    return parts;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool dos_file_name_ok(std::string_view name) {
    if (name.empty()) return false;
    constexpr std::string_view marks = "!#$%&'()-@^_`{}~";
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 128 && !std::isalnum(u) && marks.find(c) == std::string_view::npos) return false;
    }
    // DOS opens the device whatever the directory or extension in front of or after it.
    constexpr std::string_view devices[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2",
                                            "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    for (const std::string_view d : devices)
        if (same_ignoring_case(name, d)) return false;
    return true;
}

} // namespace workbook
