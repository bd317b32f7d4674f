// The DOS command line: -N<number> chooses the start node, -V asks for the version lines.
#pragma once
#include <string>
#include <vector>

namespace frame {

struct CommandLine {
    int start_node = 1;
    bool version = false;   // -V was met: print the version lines and end
};

// Reads the arguments from the last to the first, so that the first -N wins and a -V
// ends the reading when it comes to it. Option letters are taken in either case; other
// letters and arguments that do not begin with '-' are ignored. A start node of 0 or
// less becomes 1.
CommandLine parse_command_line(const std::vector<std::string>& args);

// The leading decimal number of `text` as the C library's atoi reads it (blanks, a sign,
// digits; 0 without digits), held to the 16-bit range of a node number.
int leading_number(const char* text);

} // namespace frame
