/*
 * Turns the argument strings into a start node and a version flag. The parser scans the vector
 * backwards and passes the text behind -N to the number reader, whose clamped result it then
 * raises to at least 1.
 */
#include "frame/command_line.h"

#include <cstdint>
#include <limits>

namespace frame {

int leading_number(const char* text) {
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > 100000) value = 100000;   // far beyond any node; no overflow
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int>(value);
}

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine line;
    int start = 1;
    for (auto it = args.rbegin(); it != args.rend(); ++it) {
        const std::string& arg = *it;
        if (arg.size() < 2 || arg[0] != '-') continue;
        switch (arg[1]) {
        case 'N':
        // Each -N met overwrites the one before: "-N5 -N9" is read as 9, then as 5, and 5 stays. A
        // bare -N reads as 0 and so starts at node 1.
        case 'n': start = leading_number(arg.c_str() + 2); break;
        case 'V':
        case 'v': line.version = true; return line;
        default: break;
        }
    }
    line.start_node = start <= 0 ? 1 : start;
    return line;
}

} // namespace frame
