// The font compiler: a glyph source (text art, see common/font_source.h) becomes the
// ".set" font file that the program loads.
//
//   fontc -o OUTPUT.SET SOURCE.TXT
#include "common/font_source.h"
#include "common/host_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string output, source;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (source.empty() && a.rfind("-", 0) != 0) source = a;
        else source = output = "";
    }
    if (output.empty() || source.empty()) {
        std::fputs("usage: fontc -o OUTPUT.SET SOURCE.TXT\n", stderr);
        return 2;
    }
    const auto text = tools::read_file_text(source);
    if (!text) {
        std::fprintf(stderr, "fontc: cannot read %s\n", source.c_str());
        return 1;
    }
    const tools::FontResult result = tools::font_compile(*text, source);
    for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!result.errors.empty()) return 1;
    if (!tools::write_file_bytes(output, result.set_file)) {
        std::fprintf(stderr, "fontc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
