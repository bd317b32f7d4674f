/*
 * Brings names into the forms DOS compares. dos_name checks one component and cuts it to 8.3, and
 * host_visible_name uses it to tell which host names survive unchanged but for case. name_template
 * spreads a name or pattern over 11 fixed columns, which template_matches compares one by one.
 * device_name looks up the base name in a table of devices.
 */
#include "pc/dos_names.h"

#include <algorithm>

namespace pc::dos {

namespace {

// Dot, space and the wildcards are absent, so valid_part refuses them unless a pattern allows "*"
// and "?".
constexpr std::string_view punctuation_allowed = "!#$%&'()-@^_`{}~";

// Characters DOS keeps in a directory entry name. Bytes of 128 and above are refused:
// they would need a code page to become host names.
bool dos_char(char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    return punctuation_allowed.find(c) != std::string_view::npos;
}

// Changes ASCII letters only, so the result doesn't depend on the host's locale.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

// An empty part passes, which lets a name go without an extension; dos_name tests for an empty
// base itself.
bool valid_part(std::string_view part, bool pattern) {
    return std::all_of(part.begin(), part.end(),
                       [&](char c) { return dos_char(c) || (pattern && (c == '*' || c == '?')); });
}

} // namespace

std::optional<std::string> dos_name(std::string_view component, bool pattern) {
    const auto dot = component.find('.');
    std::string_view base = component.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
    if (base.empty()) return std::nullopt;
    if (ext.find('.') != std::string_view::npos) return std::nullopt;
    // The whole parts are checked before cutting, so a refused character past the eighth place
    // still rejects the name.
    if (!valid_part(base, pattern) || !valid_part(ext, pattern)) return std::nullopt;
    std::string out = upper(base.substr(0, 8));
    if (!ext.empty()) out += "." + upper(ext.substr(0, 3));
    return out;
}

std::optional<std::string> host_visible_name(std::string_view host_name) {
    auto name = dos_name(host_name);
    if (!name) return std::nullopt;
    // Visible only when nothing was cut or dropped: the host name is its own 8.3 form.
    if (name->size() != host_name.size()) return std::nullopt;
    return name;
}

Template name_template(std::string_view name) {
    Template t;
    t.fill(' ');
    const auto dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                // Whatever follows the "*" in its part is ignored: "AB*C.T*" becomes AB, six "?",
                // T, two "?".
                for (std::size_t j = i; j < width; ++j) t[at + j] = '?';
                return;
            }
            t[at + i] = upper(part[i]);
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return t;
}

// Only a "?" in the pattern is a wildcard, so the order of the arguments matters.
bool template_matches(const Template& pattern, const Template& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

Device device_name(std::string_view component) {
    if (!component.empty() && component.back() == ':') component.remove_suffix(1);
    // The extension is ignored, so "con.txt" is the console too; the base must equal a table name
    // in full.
    const std::string base = upper(component.substr(0, component.find('.')));
    struct Entry { std::string_view name; Device device; };
    static constexpr Entry devices[] = {
        {"CON", Device::console}, {"AUX", Device::aux},     {"COM1", Device::aux},
        {"COM2", Device::aux},    {"COM3", Device::aux},    {"COM4", Device::aux},
        {"PRN", Device::printer}, {"LPT1", Device::printer}, {"LPT2", Device::nul},
        {"LPT3", Device::nul},    {"NUL", Device::nul},     {"CLOCK$", Device::nul},
    };
    for (const auto& e : devices)
        if (e.name == base) return e.device;
    return Device::none;
}

} // namespace pc::dos
