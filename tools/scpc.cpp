// The screen-picture compiler: a drawing script becomes a ".scp" or ".scl" picture file,
// drawn with the program's own primitives and fonts (content/pictures/README.md).
//
//   scpc [--fonts=DIR] [--kind=A|C|X|Z] [--png=FILE] -o OUTPUT SOURCE
//
// --fonts names the directory of the compiled fonts (big16.set ...), needed for text;
// --kind overrides the script's kind; --png also writes what the program shows.
#include "common/host_files.h"
#include "common/picture_screen.h"

#include <cstdio>
#include <string>

namespace {

int usage() {
    std::fputs("usage: scpc [--fonts=DIR] [--kind=A|C|X|Z] [--png=FILE] -o OUTPUT SOURCE\n", stderr);
    return 2;
}

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

} // namespace

int main(int argc, char** argv) {
    std::string output, source, png;
    tools::ScreenPictureOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
        } else if (starts_with(a, "--fonts=")) {
            options.fonts = a.substr(8);
        } else if (starts_with(a, "--kind=")) {
            const std::string k = a.substr(7);
            if (k.size() != 1 || std::string("ACXZ").find(k[0]) == std::string::npos) return usage();
            options.kind = k[0];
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
        std::fprintf(stderr, "scpc: cannot read %s\n", source.c_str());
        return 1;
    }
    const tools::ScreenPictureResult result = tools::scp_compile(source, *text, options);
    for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!result.errors.empty()) return 1;
    if (!tools::write_file_bytes(output, result.file)) {
        std::fprintf(stderr, "scpc: cannot write %s\n", output.c_str());
        return 1;
    }
    if (!png.empty()) {
        std::string error;
        if (!tools::scp_preview(result.file, png, error)) {
            std::fprintf(stderr, "scpc: %s: %s\n", output.c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
