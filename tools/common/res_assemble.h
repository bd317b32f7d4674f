// The resource assembler: resource text sources (plain text, LF line ends, one or more
// files in order) become the DOS text that the program loads (CR LF line ends), after
// the checks that keep it loadable: its size, node count, line lengths, node names and
// dot-commands. The same checks run on a compiled file for the content check.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tools {

inline constexpr std::size_t res_max_bytes = 65525;   // what a memory file holds

struct ResSource {
    std::string file;   // named in the messages
    std::string text;
};

struct ResResult {
    std::vector<uint8_t> dos_text;     // empty when there were errors
    std::vector<std::string> nodes;    // the node names, in file order
    std::vector<std::string> errors;   // "file:line: what is wrong"
};

// Assembles the sources, concatenated in the order given.
ResResult res_assemble(const std::vector<ResSource>& sources);

// Checks a compiled resource file (CR LF lines, as the program loads it); `file` names
// it in the messages, whose line numbers count the compiled file's lines.
ResResult res_check_compiled(std::span<const uint8_t> text, const std::string& file);

// The problem with one dot-command line (which begins with "."), or empty when the
// command processor will run it as meant.
std::string res_command_problem(const std::string& line);

} // namespace tools
