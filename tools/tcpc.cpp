// The cell-picture compiler: a cell script of text art and drawing commands becomes a
// ".tcp" or ".tcl" cell-picture file, drawn with the program's own cell operations and
// saved by its own writer (content/pictures/README.md).
//
//   tcpc [--plain] [--png=FILE] -o OUTPUT SOURCE
//
// --plain stores both streams plain instead of run-length coded where that is smaller;
// --png also writes what the program shows.
#include "common/host_files.h"
#include "common/picture_cells.h"

#include <cstdio>
#include <string>

namespace {

int usage() {
    std::fputs("usage: tcpc [--plain] [--png=FILE] -o OUTPUT SOURCE\n", stderr);
    return 2;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

int main(int argc, char** argv) {
    std::string output, source, png;
    tools::CellPictureOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (a == "--plain") {
            options.plain = true;
        } else if (starts_with(a, "--png=")) {
            png = a.substr(6);
        } else if (starts_with(a, "-") || !source.empty()) {
            return usage();
        } else {
            source = a;
        }
    }
    if (output.empty() || source.empty()) return usage();
    const auto text = tools::read_file_text(source);
    if (!text) {
        std::fprintf(stderr, "tcpc: cannot read %s\n", source.c_str());
        return 1;
    }
    const tools::CellPictureResult result = tools::tcp_compile(source, *text, options);
    for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!result.errors.empty()) return 1;
    if (!tools::write_file_bytes(output, result.file)) {
        std::fprintf(stderr, "tcpc: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!png.empty()) {
        std::string error;
        if (!tools::tcp_preview(result.file, png, error)) {
            std::fprintf(stderr, "tcpc: %s: %s\n", output.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
