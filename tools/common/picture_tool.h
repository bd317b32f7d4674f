// The command line both picture compilers take:
//
//   TOOL [its own options] [--png=FILE] -o OUTPUT SOURCE
//
// SOURCE is compiled, the picture file written to OUTPUT and, with --png, what the
// program shows of it to FILE. Exit status 2 for a wrong command line, 1 for a script
// or a file that fails, 0 otherwise.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct PictureTool {
    const char* name;    // the program's name, which begins its messages
    const char* usage;   // the usage line, written for a wrong command line
    // Takes one of the tool's own options; false for anything else, also for one of its
    // options with a wrong value.
    std::function<bool(const std::string& argument)> option;
    // The picture file of the script `source` named `file`; empty with `errors` set
    // ("FILE:LINE: what is wrong") when it fails.
    std::function<std::vector<uint8_t>(const std::string& file, std::string_view source,
                                       std::vector<std::string>& errors)>
        compile;
    // Writes what the program shows of a picture file as a PNG; false with `error` set.
    std::function<bool(const std::vector<uint8_t>& file, const std::filesystem::path& png, std::string& error)>
        preview;
};

// The whole program: reads the command line, compiles, writes; the exit status.
int picture_tool_main(const PictureTool& tool, int argc, char** argv);

} // namespace tools
