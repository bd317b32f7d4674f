/*
 * Runs a picture compiler from its command line: the arguments are read once, then come read,
 * compile, write and the optional preview, and a step that fails ends the run with status 1. The
 * output is written before the preview, so a failed preview leaves it on disk.
 */
#include "common/picture_tool.h"

#include "common/host_files.h"

#include <cstdio>

namespace tools {

int picture_tool_main(const PictureTool& tool, int argc, char** argv) {
    const auto usage = [&] {
        std::fprintf(stderr, "%s\n", tool.usage);
        return 2;
    };
    std::string output, source, png;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A final "-o" with nothing after it fails this test and, unless the tool takes it as its
        // own option, ends in the usage message.
        if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (tool.option(a)) {
            continue;
        } else if (a.starts_with("--png=")) {
            png = a.substr(6);
        } else if (a.starts_with("-") || !source.empty()) {
            return usage();
        } else {
            source = a;
        }
    }
    if (output.empty() || source.empty()) return usage();
    const auto text = read_file_text(source);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool.name, source.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    const std::vector<uint8_t> file = tool.compile(source, *text, errors);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    // Leaving before the write keeps an earlier output file as it was.
    if (!errors.empty()) return 1;
    if (!write_file_bytes(output, file)) {
        std::fprintf(stderr, "%s: cannot write %s\n", tool.name, output.c_str());
        return 1;
    }
    if (!png.empty()) {
        std::string error;
        if (!tool.preview(file, png, error)) {
            std::fprintf(stderr, "%s: %s: %s\n", tool.name, output.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace tools
