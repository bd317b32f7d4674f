// Limits of the resource text files, shared by the loader, the text command processor
// and the content check.
#pragma once

namespace text {

inline constexpr int MAXNODES = 500;        // headers in one resource file
inline constexpr int res_max_line = 511;    // characters of a body line
inline constexpr int res_max_name = 48;     // characters of a node name used for lookups
inline constexpr int res_sort_chars = 100;  // characters of a header that the sort compares
inline constexpr int res_max_file_name = 15;

} // namespace text
