// DOS file names: the 8.3 form DOS makes of a name it is given, the 11-character
// template of a search pattern, wildcard matching, and which host names DOS can see.
// Pure functions without state.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pc::dos {

// The 8.3 name DOS makes of one path component: upper case, the name part cut to 8
// and the extension to 3 characters ("LongFileName.clvx" -> "LONGFILE.CLV"), a
// trailing "." dropped. Empty when DOS refuses the component (a character DOS does
// not allow, a second ".", an empty name part). Wildcards pass only when `pattern`.
std::optional<std::string> dos_name(std::string_view component, bool pattern = false);

// The upper-case DOS name of a host directory entry, or empty when the host name is
// not a valid 8.3 name as it stands (such entries are invisible to DOS).
std::optional<std::string> host_visible_name(std::string_view host_name);

// The 11-character template of a name or pattern ("PLAN?.*" -> "PLAN?   ???"): name and
// extension padded with spaces, "*" filling the rest of its part with "?".
using Template = std::array<char, 11>;
Template name_template(std::string_view dos_name_or_pattern);

// DOS matching: "?" matches any character, including the padding space.
bool template_matches(const Template& pattern, const Template& name);

// The DOS device that a name stands for ("PRN", "prn:", "LPT1.TXT" -> "PRN"), or empty.
enum class Device { none, console, aux, printer, nul };
Device device_name(std::string_view component);

} // namespace pc::dos
